#pragma once
// What SDL's keyboard and mouse events give the game. Only the SDL back end sees this.
//
// Contract:
// - gameKeyOf gives the key of the game's keyboard for a key pressed: Enter (also the
//   keypad's), Esc, Backspace and Tab as their characters, the arrows, Home, End, PgUp,
//   PgDn, Ins, Del and F1 to F11 as extended keys; with Num Lock off the keypad's digits are
//   the arrows and editing keys printed on them. Nothing for any other key: printable
//   characters come from text events, which know the keyboard's layout.
// - mouseActionOf gives the action of a mouse event: a press or release of a button, a move
//   with the left or right button held (a drag of that button), a turn of the wheel (steps
//   positive away from the player, also on a "flipped" wheel); nothing for a move with no
//   button held, a turn of the wheel sideways, or an event that is not the mouse's.

#include "platform/keyboard.h"
#include "platform/pointer.h"

#include <SDL.h>

#include <optional>

namespace kajuta {

std::optional<KeyPress> gameKeyOf(SDL_Keycode key, bool numLock);

struct MouseAction {
    PointerKind kind = PointerKind::Press;
    PointerButton button = PointerButton::Left;
    int windowX = 0; // in window coordinates; 0 for the wheel
    int windowY = 0;
    int wheelSteps = 0;
};

bool isMouseEvent(const SDL_Event& event);
std::optional<MouseAction> mouseActionOf(const SDL_Event& event);

} // namespace kajuta
