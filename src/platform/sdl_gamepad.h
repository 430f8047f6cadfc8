#pragma once
// The window's gamepad: SDL's game-controller events turned into keys by the table given.
// Only the SDL back end sees this.
//
// Contract:
// - Enabled, it opens the first game controller that is or becomes attached and keeps it
//   until it is detached; then the next attached one, if any, takes its place. Events of
//   any other controller are ignored.
// - A stick or trigger counts as pushed past half its travel and as let go below a
//   quarter, so a resting stick never types.
// - Disabled, it opens nothing and never types.
// - With KAJUTA_VIRTUAL_GAMEPAD=1 in the environment it plugs in a virtual pad of SDL's
//   first (one that nothing moves), to measure the game with a pad attached.

#include "platform/gamepad.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace kajuta {

// Plugs in a virtual pad with every button and axis of a standard one; its device index,
// or -1. The joystick subsystem must be running.
int attachVirtualGamepad(const char* name);

class Gamepad {
  public:
    // Enabled with a table, it types; without one it never does.
    Gamepad(bool enabled, GamepadKeyTable keys);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Takes a controller event (true) and adds the keys it gives to `typed`; any other
    // event is left alone (false).
    bool handle(const SDL_Event& event, std::uint64_t nowMicros, std::vector<KeyPress>& typed);
    // Reads the pads (as events) when it is time: every 16 ms while one is in use, every
    // half second while one is awaited.
    void update(std::uint64_t nowMicros);
    // Adds the repeat of a held direction when it is due by `nowMicros`.
    void repeatHeld(std::uint64_t nowMicros, std::vector<KeyPress>& typed);
    // How long a wait for events may last so that the pads are read and a held direction
    // repeats on time; at most `longest`.
    int millisUntilDue(std::uint64_t nowMicros, int longest) const;

  private:
    // What pressed a direction: a d-pad button, or a side of the left stick.
    enum class Source { None, DPad, Stick };

    std::uint64_t updateInterval() const;
    void openFirstAttached();
    void close();
    void press(PadControl control, Source source, std::uint64_t nowMicros,
               std::vector<KeyPress>& typed);
    void release(PadControl control, Source source);
    void button(std::uint8_t button, bool down, std::uint64_t nowMicros,
                std::vector<KeyPress>& typed);
    void axis(std::uint8_t axis, std::int16_t value, std::uint64_t nowMicros,
              std::vector<KeyPress>& typed);
    void stickSide(std::uint8_t axis, int side, std::uint64_t nowMicros,
                   std::vector<KeyPress>& typed);

    bool enabled_;
    GamepadKeyTable keys_;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
    bool shift_ = false;
    std::array<int, SDL_CONTROLLER_AXIS_MAX> side_{}; // -1, 0 or +1 for each axis
    PadControl repeating_ = PadControl::Up;
    Source repeatSource_ = Source::None;
    std::uint64_t repeatDue_ = 0;
    std::uint64_t lastUpdate_ = 0;
};

} // namespace kajuta
