#pragma once
// The controls of a gamepad, as the window's back end reads them. Which key each control
// types is not the platform's to say: the session is given that table (SessionOptions).
//
// Contract:
// - A direction (the d-pad or the left stick) repeats its key while held, after
//   RepeatDelayMicros and then every RepeatIntervalMicros, like a held key; nothing else
//   repeats.

#include "platform/keyboard.h"

#include <cstdint>
#include <functional>

namespace kajuta {

enum class PadControl {
    Up,
    Down,
    Left,
    Right,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    RightStickLeft,
    RightStickRight,
    RightStickUp,
    RightStickDown,
};

inline constexpr std::uint64_t RepeatDelayMicros = 500000;
inline constexpr std::uint64_t RepeatIntervalMicros = 100000;

constexpr bool isDirection(PadControl control) {
    return control == PadControl::Up || control == PadControl::Down ||
           control == PadControl::Left || control == PadControl::Right;
}

// The key a control gives, plain or with the left trigger held as a shift.
using GamepadKeyTable = std::function<KeyPress(PadControl control, bool shifted)>;

} // namespace kajuta
