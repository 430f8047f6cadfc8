/*
 * Turns the events of one SDL game controller into key presses. update() polls the controllers at
 * a set pace, which makes SDL queue events; the caller passes these to handle(), which drops those
 * of other pads and sends buttons and axes on to press() and release(). press() looks up the key
 * in the table and may start the single repeat, which repeatHeld() carries on as time passes.
 * millisUntilDue() tells the caller how long it may sleep between these steps. All the times given
 * must come from one microsecond clock.
 */
#include "platform/sdl_gamepad.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace kajuta {

namespace {

constexpr int PushedPast = 16384;
// How often the pad in use is read, and how often a new one is looked for without one.
constexpr std::uint64_t PadPollMicros = 16000;
constexpr std::uint64_t PlugInPollMicros = 500000;
constexpr int LetGoBelow = 8192;

// -1, 0 or +1: the side an axis is pushed to, with some slack so that a stick held near
// the threshold does not chatter.
int sideOf(int value, int previous) {
    // The lower threshold holds only on the side already pushed to. A value of 10000 gives 0 from
    // rest, stays +1 after +1, and gives 0 after -1, because the other side must be pushed past
    // 16384 afresh.
    const int threshold = previous != 0 && (value > 0) == (previous > 0) ? LetGoBelow : PushedPast;
    if (value >= threshold) {
        return 1;
    }
    if (value <= -threshold) {
        return -1;
    }
    return 0;
}

// Buttons not listed, such as the stick clicks, give nothing, and button() then drops them.
std::optional<PadControl> buttonControl(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadControl::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadControl::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadControl::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadControl::Right;
    case SDL_CONTROLLER_BUTTON_A:
        return PadControl::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadControl::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadControl::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadControl::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadControl::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadControl::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadControl::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadControl::RightShoulder;
    default:
        return std::nullopt;
    }
}

// The control of one side (-1 or +1) of a stick axis.
std::optional<PadControl> stickControl(std::uint8_t axis, int side) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return side < 0 ? PadControl::Left : PadControl::Right;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return side < 0 ? PadControl::Up : PadControl::Down;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return side < 0 ? PadControl::RightStickLeft : PadControl::RightStickRight;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return side < 0 ? PadControl::RightStickUp : PadControl::RightStickDown;
    default:
        return std::nullopt;
    }
}

} // namespace

int attachVirtualGamepad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each button or axis: 6 axes give (1 << 6) - 1 = 63, the six lowest bits set.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}

Gamepad::Gamepad(bool enabled, GamepadKeyTable keys)
    : enabled_(enabled && keys), keys_(std::move(keys)) {
    // SDL would look at the pads every millisecond while the game waits; update() does it
    // at its own pace instead, so that a wait for a key sleeps.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // A failed start clears enabled_, so the destructor does not quit a subsystem that was never
    // started here.
    if (enabled_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        enabled_ = false; // no gamepad support here: the keyboard alone
    }
    if (!enabled_) {
        return;
    }
    if (const char* wanted = std::getenv("KAJUTA_VIRTUAL_GAMEPAD");
        wanted != nullptr && std::string_view(wanted) == "1") {
        // This needs the subsystem running, and comes before the scan below so that the scan can
        // find the virtual pad.
        attachVirtualGamepad("Kajuta virtual pad");
    }
    openFirstAttached();
}

Gamepad::~Gamepad() {
    if (!enabled_) {
        return;
    }
    // The pad is closed while the subsystem that owns it is still running.
    close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepad::openFirstAttached() {
    // A controller that fails to open leaves pad_ null, so the loop goes on to the next one.
    for (int index = 0; index < SDL_NumJoysticks() && pad_ == nullptr; ++index) {
        if (SDL_IsGameController(index) == SDL_TRUE) {
            pad_ = SDL_GameControllerOpen(index);
        }
    }
    if (pad_ != nullptr) {
        // Button, axis and removal events name a pad by its instance id, not by the device index
        // used to open it, since indexes shift as pads come and go.
        padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    }
}

void Gamepad::close() {
    if (pad_ != nullptr) {
        SDL_GameControllerClose(pad_);
    }
    // Everything held is forgotten with the pad, since its release events can no longer arrive:
    // without this a direction would go on repeating and shift would carry over to the next pad.
    pad_ = nullptr;
    padId_ = -1;
    shift_ = false;
    side_ = {};
    repeatSource_ = Source::None;
}

bool Gamepad::handle(const SDL_Event& event, std::uint64_t nowMicros,
                     std::vector<KeyPress>& typed) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // The whole list is scanned again instead of using the event's index; a pad already in use
        // is kept.
        if (enabled_ && pad_ == nullptr) {
            openFirstAttached();
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ != nullptr && event.cdevice.which == padId_) {
            close();
            openFirstAttached();
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (pad_ != nullptr && event.cbutton.which == padId_) {
            button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, nowMicros, typed);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (pad_ != nullptr && event.caxis.which == padId_) {
            axis(event.caxis.axis, event.caxis.value, nowMicros, typed);
        }
        return true;
    default:
        return false;
    }
}

void Gamepad::press(PadControl control, Source source, std::uint64_t nowMicros,
                    std::vector<KeyPress>& typed) {
    typed.push_back(keys_(control, shift_));
    // Only one direction repeats at a time: the latest unshifted one replaces any before it.
    if (isDirection(control) && !shift_) {
        repeating_ = control;
        repeatSource_ = source;
        repeatDue_ = nowMicros + RepeatDelayMicros;
    }
}

void Gamepad::release(PadControl control, Source source) {
    // Both must match. With Left held and then Up, letting go of Left leaves Up repeating; letting
    // go of Up on the d-pad does not stop an Up that the stick started.
    if (repeatSource_ == source && repeating_ == control) {
        repeatSource_ = Source::None;
    }
}

void Gamepad::button(std::uint8_t button, bool down, std::uint64_t nowMicros,
                     std::vector<KeyPress>& typed) {
    const std::optional<PadControl> control = buttonControl(button);
    if (!control) {
        return;
    }
    if (down) {
        press(*control, Source::DPad, nowMicros, typed);
    } else {
        release(*control, Source::DPad);
    }
}

void Gamepad::axis(std::uint8_t axis, std::int16_t value, std::uint64_t nowMicros,
                   std::vector<KeyPress>& typed) {
    // side_ is indexed with a number taken from the event, so one beyond its end is dropped.
    if (axis >= side_.size()) {
        return;
    }
    const int side = sideOf(value, side_[axis]);
    // The left trigger types nothing itself; it only changes the keys looked up by later presses.
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
        side_[axis] = side;
        shift_ = side > 0;
        return;
    }
    // A stick sends many motion events while it is held; only a change of side types a key.
    if (side != side_[axis]) {
        stickSide(axis, side, nowMicros, typed);
    }
}

void Gamepad::stickSide(std::uint8_t axis, int side, std::uint64_t nowMicros,
                        std::vector<KeyPress>& typed) {
    // stickControl() treats 0 like the positive side, so the side must be tested too. A jump from
    // -1 to +1 on the left stick's X axis releases Left and presses Right within one event.
    if (const std::optional<PadControl> left = stickControl(axis, side_[axis]);
        side_[axis] != 0 && left) {
        release(*left, Source::Stick);
    }
    side_[axis] = side;
    if (const std::optional<PadControl> pushed = stickControl(axis, side); side != 0 && pushed) {
        press(*pushed, Source::Stick, nowMicros, typed);
    }
}

void Gamepad::repeatHeld(std::uint64_t nowMicros, std::vector<KeyPress>& typed) {
    if (repeatSource_ == Source::None) {
        return;
    }
    if (repeatDue_ > nowMicros) {
        return;
    }
    // Repeats start only from unshifted presses, so the key stays the unshifted one even if the
    // trigger is pulled meanwhile. The next due time is always later than nowMicros, so a second
    // call at the same time adds nothing.
    typed.push_back(keys_(repeating_, false));
    // After a long wait (the game busy) one repeat, not a burst of them.
    repeatDue_ = std::max(repeatDue_ + RepeatIntervalMicros, nowMicros + 1);
}

void Gamepad::update(std::uint64_t nowMicros) {
    // A clock that reads earlier than the last update polls at once instead of waiting to catch
    // up. With a pad open and the last update at 1000000, 1015999 does nothing and 1016000 polls.
    if (!enabled_ || (nowMicros >= lastUpdate_ && nowMicros < lastUpdate_ + updateInterval())) {
        return;
    }
    lastUpdate_ = nowMicros;
    SDL_GameControllerUpdate();
}

std::uint64_t Gamepad::updateInterval() const {
    return pad_ != nullptr ? PadPollMicros : PlugInPollMicros;
}

int Gamepad::millisUntilDue(std::uint64_t nowMicros, int longest) const {
    if (!enabled_) {
        return longest;
    }
    std::uint64_t due = lastUpdate_ + updateInterval();
    if (repeatSource_ != Source::None) {
        due = std::min(due, repeatDue_);
    }
    // Besides reporting work that is due, this keeps the unsigned subtraction below from wrapping
    // round.
    if (due <= nowMicros) {
        return 0;
    }
    // Rounded up, so that the wait does not end just before the due time: 15200 microseconds give
    // 16 ms, and 1 gives 1 rather than 0, which would make the caller spin. The limit is applied
    // in 64 bits, before the cast to int.
    const std::uint64_t millis = (due - nowMicros + 999) / 1000;
    return static_cast<int>(std::min<std::uint64_t>(millis, static_cast<std::uint64_t>(longest)));
}

} // namespace kajuta
