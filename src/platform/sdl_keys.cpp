// What SDL's keyboard and mouse events give the game.
#include "platform/sdl_keys.h"

#include <cstdint>

namespace kajuta {

namespace {

// Returns 0 for a key without an extended code, which gameKeyOf() takes as no match.
std::uint8_t scanCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP:
        return ScanCode::Up;
    case SDLK_DOWN:
        return ScanCode::Down;
    case SDLK_LEFT:
        return ScanCode::Left;
    case SDLK_RIGHT:
        return ScanCode::Right;
    case SDLK_HOME:
        return ScanCode::Home;
    case SDLK_END:
        return ScanCode::End;
    case SDLK_PAGEUP:
        return ScanCode::PgUp;
    case SDLK_PAGEDOWN:
        return ScanCode::PgDn;
    case SDLK_INSERT:
        return ScanCode::Ins;
    case SDLK_DELETE:
        return ScanCode::Del;
    case SDLK_F11:
        return ScanCode::F11;
    default:
        break;
    }
    // Relies on F1 to F10 being consecutive in both numberings: F3 gives ScanCode::F1 + 2. F11 is
    // outside this range and has its own case above.
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return static_cast<std::uint8_t>(ScanCode::F1 + (key - SDLK_F1));
    }
    return 0;
}

// The keypad's arrows and editing keys, when Num Lock is off.
SDL_Keycode keypadKeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_8:
        return SDLK_UP;
    case SDLK_KP_2:
        return SDLK_DOWN;
    case SDLK_KP_4:
        return SDLK_LEFT;
    case SDLK_KP_6:
        return SDLK_RIGHT;
    case SDLK_KP_7:
        return SDLK_HOME;
    case SDLK_KP_1:
        return SDLK_END;
    case SDLK_KP_9:
        return SDLK_PAGEUP;
    case SDLK_KP_3:
        return SDLK_PAGEDOWN;
    case SDLK_KP_0:
        return SDLK_INSERT;
    case SDLK_KP_PERIOD:
        return SDLK_DELETE;
    default:
        // Other keys pass through unchanged, so the keypad's Enter still reaches plainCodeOf().
        return key;
    }
}

// The codes are the ASCII control characters of these keys; 0 means the key has none.
std::uint8_t plainCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    default:
        return 0;
    }
}

PointerButton pointerButtonOf(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) {
        return PointerButton::Left;
    }
    return button == SDL_BUTTON_RIGHT ? PointerButton::Right : PointerButton::Other;
}

} // namespace

std::optional<KeyPress> gameKeyOf(SDL_Keycode key, bool numLock) {
    // With Num Lock off, keypad 8 becomes SDLK_UP and ends as {0, ScanCode::Up}. With it on, the
    // key stays a keypad code that neither table knows, so nothing is returned and the digit is
    // left to the text event.
    const SDL_Keycode code = numLock ? key : keypadKeyOf(key);
    if (const std::uint8_t plain = plainCodeOf(code); plain != 0) {
        return KeyPress{plain, 0};
    }
    if (const std::uint8_t scan = scanCodeOf(code); scan != 0) {
        return KeyPress{0, scan};
    }
    return std::nullopt;
}

// Also true for mouse events that mouseActionOf() turns into nothing, such as a move with no
// button held, so a caller can tell those from events of other kinds.
bool isMouseEvent(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
           event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
}

std::optional<MouseAction> mouseActionOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return MouseAction{event.type == SDL_MOUSEBUTTONDOWN ? PointerKind::Press
                                                             : PointerKind::Release,
                           pointerButtonOf(event.button.button), event.button.x, event.button.y, 0};
    case SDL_MOUSEMOTION: {
        // A move with only the middle or another button held counts as no drag.
        if ((event.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) == 0) {
            return std::nullopt;
        }
        // With both buttons held, the drag is the left one's.
        const bool left = (event.motion.state & SDL_BUTTON_LMASK) != 0;
        return MouseAction{PointerKind::Drag, left ? PointerButton::Left : PointerButton::Right,
                           event.motion.x, event.motion.y, 0};
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its turns with the sign reversed, so -2 becomes 2 steps. A
        // purely sideways turn has y at 0 and is dropped below.
        const int steps =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (steps == 0) {
            return std::nullopt;
        }
        return MouseAction{PointerKind::Wheel, PointerButton::Other, 0, 0, steps};
    }
    default:
        return std::nullopt;
    }
}

} // namespace kajuta
