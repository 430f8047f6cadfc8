#pragma once
// The mouse, for the screens that take it (the editor, the menu). On the page a touch is
// the left button, and a touch held still for a while the right one.
//
// Contract:
// - Mouse events reach the game only during waitForKeyOrPointer: the window back end then
//   maps each one through its scaling and black bars to a point of the 640 x 480 screen and
//   queues it; events at any other time, over the bars or in the title's mode are dropped,
//   so screens that do not take the mouse never see it. Headless there is no mouse.
// - A Drag is a move of the mouse with a button held; it names that button.
// - waitForKeyOrPointer returns once a key or a mouse event is waiting, and lets virtual
//   time pass as readKey's wait does (it ends the run as readKey would, too). With no mouse
//   event it behaves exactly like the wait of readKey.
// - A key typed after a mouse event never overtakes it. A reader that does not take the
//   mouse and finds no key drops the mouse events waiting and lets the keys behind them in.

#include "platform/keyboard.h"

#include <functional>
#include <optional>
#include <vector>

namespace kajuta {

enum class PointerKind { Press, Drag, Release, Wheel };
enum class PointerButton { Left, Right, Other };

struct PointerEvent {
    PointerKind kind = PointerKind::Press;
    PointerButton button = PointerButton::Left;
    int x = 0;          // screen pixel, 0..639
    int y = 0;          // screen pixel, 0..479
    int wheelSteps = 0; // Wheel: positive away from the player (up), negative towards
    bool operator==(const PointerEvent&) const = default;
};

void waitForKeyOrPointer();
// When a mouse event comes before any key: asks `keysFor` for the keys it stands for, which
// enter the key buffer (past its usual 15) and a recording ahead of every key typed after
// the event, and returns true. A screen that turns each mouse action into the keys that do
// the same thus replays from a recording.
bool handleNextPointerEvent(
    const std::function<std::vector<KeyPress>(const PointerEvent&)>& keysFor);

// For back ends: whether mouse events are taken now; queueing one (dropped unless they
// are) after the keys typed before it; whether one waits to be taken (a wait for keys
// then returns).
bool pointerWanted();
void queuePointerEvent(const PointerEvent& event, std::vector<KeyPress>& typedBefore);
bool pointerEventWaiting();

} // namespace kajuta
