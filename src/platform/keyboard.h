#pragma once
// The keyboard, as the game reads it.
//
// Contract:
// - The key buffer holds at most 15 keys, like the PC's; a key arriving at a full buffer
//   is dropped (keys of a script wait for room instead, so that a script is never cut).
// - readKey waits for a key and returns its character. For an extended key it returns 0,
//   and the next call returns the key's scan code (ScanCode below) without waiting.
// - keyPressed is true while a key, or the scan code of an extended key, is waiting; it
//   does not take the key. It does not advance the clock.
// - Waiting in readKey lets virtual time pass (see clock.h): headless, the clock moves
//   to the time of the next scripted key; with no key left the run ends (RunFinished).

#include <cstdint>

namespace kajuta {

namespace KeyCode {
constexpr std::uint8_t Extended = 0;
constexpr std::uint8_t Backspace = 8;
constexpr std::uint8_t Tab = 9;
constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Esc = 27;
constexpr std::uint8_t Space = 32;
} // namespace KeyCode

namespace ScanCode {
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68, F11 = 133, F12 = 134;
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PgDn = 81, Ins = 82, Del = 83;
} // namespace ScanCode

// One key of the buffer: its character, or 0 and a scan code for an extended key.
struct KeyPress {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    bool extended() const { return code == KeyCode::Extended; }
    bool operator==(const KeyPress&) const = default;
};

// A key that enters the buffer at a time of the virtual clock: what a script replays and a
// recording writes.
struct ScriptKey {
    std::uint64_t timeMicros = 0;
    KeyPress key;
    bool operator==(const ScriptKey&) const = default;
};

std::uint8_t readKey();
bool keyPressed();
// Reads one whole key: the character, or the 0 and the scan code of an extended key.
KeyPress readKeyPress();

// While one lives, a prompt reads typed text: a back end with a keyboard of its own on the
// screen (a touch screen's) opens it. It changes nothing of what the keys do.
class TextEntry {
  public:
    TextEntry();
    ~TextEntry();
    TextEntry(const TextEntry&) = delete;
    TextEntry& operator=(const TextEntry&) = delete;
};

} // namespace kajuta
