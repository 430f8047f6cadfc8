#pragma once
// What each control of a gamepad types: the one table of the gamepad's keys.
//
// Contract:
// - Every control gives one key of the keyboard, which enters the key buffer (and a
//   recording) exactly as that key typed would. Held down, the left trigger is a shift: the
//   controls that have a second key give that one instead, the others their own; the
//   trigger alone gives nothing. While play's keys are in use (play_keys.h), a key of a play
//   action is given as the key the player moved that action to, so the pad follows moved keys
//   in play.
// - A direction repeats its arrow while held (platform/gamepad.h).
// - The table is chosen so that every key of the menu, the yes/no boxes, play and the
//   editor can be typed, and no control gives a key that does something unasked on a screen
//   it is not meant for: the letters t, n and q and Tab do nothing in play or in the menu,
//   F1 to F8 do nothing in play but open the key help, F9 and Backspace need the shift.

#include "controls/play_keys.h"
#include "platform/gamepad.h"
#include "platform/keyboard.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kajuta {

struct PadKey {
    KeyPress key;
    std::string_view meaning;
};

struct PadControlKeys {
    PadControl control;
    std::string_view name;
    PadKey plain;
    std::optional<PadKey> shifted; // with the left trigger held
};

// clang-format off
inline constexpr std::array<PadControlKeys, 16> GamepadKeys = {{
    {PadControl::Up, "d-pad/left stick up",
     {{0, ScanCode::Up}, "menu bar, walk, editor cursor"},
     {{{0, ScanCode::F1}, "key help; editor: new cabin"}}},
    {PadControl::Down, "d-pad/left stick down",
     {{0, ScanCode::Down}, "menu bar, walk, editor cursor"},
     {{{0, ScanCode::F7}, "editor: test-play the cabin"}}},
    {PadControl::Left, "d-pad/left stick left",
     {{0, ScanCode::Left}, "walk, editor cursor"},
     {{{0, ScanCode::F3}, "editor: previous cabin"}}},
    {PadControl::Right, "d-pad/left stick right",
     {{0, ScanCode::Right}, "walk, editor cursor"},
     {{{0, ScanCode::F2}, "editor: next cabin"}}},
    {PadControl::A, "A",
     {{KeyCode::Space, 0}, "jump to the next teleport; editor: place the tile"},
     {{{0, ScanCode::F4}, "editor: save the level set"}}},
    {PadControl::B, "B",
     {{'n', 0}, "No in a yes/no box"},
     {{{0, ScanCode::F9}, "save the game"}}},
    {PadControl::X, "X",
     {{KeyCode::Tab, 0}, "complete a file name at a prompt"},
     {{{0, ScanCode::F5}, "editor: read a level set"}}},
    {PadControl::Y, "Y",
     {{'t', 0}, "Yes (Tak; y in English) in a yes/no box"},
     {{{0, ScanCode::F6}, "editor: save the level set locked"}}},
    {PadControl::Back, "Back",
     {{KeyCode::Esc, 0}, "leave the game, the editor, the program"},
     {{{KeyCode::Backspace, 0}, "give up the cabin; take back a typed character"}}},
    {PadControl::Start, "Start",
     {{KeyCode::Enter, 0}, "run the menu entry, end a prompt, leave the title"},
     {{{0, ScanCode::F8}, "editor: key help"}}},
    {PadControl::LeftShoulder, "left shoulder", {{'q', 0}, "editor: previous tile"}, std::nullopt},
    {PadControl::RightShoulder, "right shoulder",
     {{PlayKey::Undo, 0}, "take back the last move"},
     {{{PlayKey::Hint, 0}, "hint: the next key of a solution"}}},
    {PadControl::RightStickLeft, "right stick left",
     {{PlayKey::ShootLeft, 0}, "shoot left; editor: next tile"}, std::nullopt},
    {PadControl::RightStickRight, "right stick right",
     {{PlayKey::ShootRight, 0}, "shoot right"}, std::nullopt},
    {PadControl::RightStickUp, "right stick up", {{PlayKey::ShootUp, 0}, "shoot up"}, std::nullopt},
    {PadControl::RightStickDown, "right stick down",
     {{PlayKey::ShootDown, 0}, "shoot down"}, std::nullopt},
}};
// clang-format on

// The control that gives `key`, and whether with the shift: the first control of the table
// that gives it plain, else the first that gives it shifted; nothing when no control does.
struct PadPress {
    PadControl control;
    bool shifted;
};
std::optional<PadPress> padPressFor(KeyPress key);

// The key a control gives, plain or with the shift held. Y gives the letter that answers
// yes in the language shown ("t" in Polish, "y" in English).
KeyPress gamepadKeyFor(PadControl control, bool shifted);

// The table as lines for --help and the README.
std::string gamepadKeysText();

} // namespace kajuta
