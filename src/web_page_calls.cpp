// What the page around the game asks of the program: where the screen goes in a given room
// (the same placing and scaling as the window's), and what each control of a gamepad
// types (the gamepad table of the window). The page calls these through Module.
#include "web_page_calls.h"

#include "controls/gamepad_keys.h"
#include "screen/picture_area.h"

#include <emscripten.h>

#include <array>
#include <optional>

namespace {

// The Standard Gamepad layout of the browser's Gamepad API, button by button.
constexpr int StandardButtons = 17;
constexpr std::array<std::optional<kajuta::PadControl>, StandardButtons> StandardButtonControls = {
    kajuta::PadControl::A,
    kajuta::PadControl::B,
    kajuta::PadControl::X,
    kajuta::PadControl::Y,
    kajuta::PadControl::LeftShoulder,
    kajuta::PadControl::RightShoulder,
    std::nullopt, // left trigger: the shift, read by the page as an axis
    std::nullopt, // right trigger
    kajuta::PadControl::Back,
    kajuta::PadControl::Start,
    std::nullopt, // left stick pressed
    std::nullopt, // right stick pressed
    kajuta::PadControl::Up,
    kajuta::PadControl::Down,
    kajuta::PadControl::Left,
    kajuta::PadControl::Right,
    std::nullopt, // the home button
};

std::array<int, 7> areaFields;

} // namespace

extern "C" {

// The area of the screen in an output of `width` x `height` pixels, and the size of the
// first, nearest-pixel stage of sharp scaling for a picture of `pictureWidth` x
// `pictureHeight`: x, y, width, height, whole scale (0 when sharp), stage width and height.
EMSCRIPTEN_KEEPALIVE const int* kajuta_picture_area(int width, int height, int pictureWidth,
                                                    int pictureHeight) {
    const kajuta::PictureArea area = kajuta::pictureArea(width, height);
    areaFields = {area.x,
                  area.y,
                  area.width,
                  area.height,
                  area.wholeScale,
                  pictureWidth * kajuta::sharpStageFactor(pictureWidth, area.width),
                  pictureHeight * kajuta::sharpStageFactor(pictureHeight, area.height)};
    return areaFields.data();
}

// The control of a button of the Standard Gamepad layout, or -1 for one that types nothing.
EMSCRIPTEN_KEEPALIVE int kajuta_pad_control_of_button(int button) {
    if (button < 0 || button >= StandardButtons || !StandardButtonControls[button]) {
        return -1;
    }
    return static_cast<int>(*StandardButtonControls[button]);
}

// The control of one side (-1 or +1) of a stick axis of the Standard Gamepad layout (0, 1:
// the left stick across and down; 2, 3: the right stick), or -1.
EMSCRIPTEN_KEEPALIVE int kajuta_pad_control_of_axis(int axis, int side) {
    using kajuta::PadControl;
    constexpr std::array<std::array<PadControl, 2>, 4> Sides = {{
        {PadControl::Left, PadControl::Right},
        {PadControl::Up, PadControl::Down},
        {PadControl::RightStickLeft, PadControl::RightStickRight},
        {PadControl::RightStickUp, PadControl::RightStickDown},
    }};
    if (axis < 0 || axis >= static_cast<int>(Sides.size()) || side == 0) {
        return -1;
    }
    return static_cast<int>(Sides[static_cast<std::size_t>(axis)][side < 0 ? 0 : 1]);
}

// The key a control types, plain or with the left trigger held: its character, and its scan
// code times 256.
EMSCRIPTEN_KEEPALIVE int kajuta_pad_key(int control, int shifted) {
    const kajuta::KeyPress key =
        kajuta::gamepadKeyFor(static_cast<kajuta::PadControl>(control), shifted != 0);
    return key.code | key.scan << 8;
}

EMSCRIPTEN_KEEPALIVE int kajuta_pad_repeats(int control) {
    return kajuta::isDirection(static_cast<kajuta::PadControl>(control)) ? 1 : 0;
}

} // extern "C"

// clang-format off

// The page's names for the calls above, with their results as JavaScript values; the held
// keys' repeat of the gamepad, for every held control of the page.
EM_JS(void, kajuta_offer_page_calls, (int repeatDelayMs, int repeatIntervalMs, int padControls), {
    Module.kajutaPictureArea = function(width, height, pictureWidth, pictureHeight) {
        const fields = _kajuta_picture_area(width, height, pictureWidth, pictureHeight) >> 2;
        return {x: HEAP32[fields], y: HEAP32[fields + 1], width: HEAP32[fields + 2],
                height: HEAP32[fields + 3], wholeScale: HEAP32[fields + 4],
                stageWidth: HEAP32[fields + 5], stageHeight: HEAP32[fields + 6]};
    };
    Module.kajutaPad = {
        controls: padControls,
        controlOfButton: _kajuta_pad_control_of_button,
        controlOfAxis: _kajuta_pad_control_of_axis,
        repeats: function(control) { return _kajuta_pad_repeats(control) != 0; },
        keyOf: function(control, shifted) {
            const key = _kajuta_pad_key(control, shifted ? 1 : 0);
            return [key & 255, key >> 8];
        },
    };
    Module.kajutaRepeat = {delayMs: repeatDelayMs, intervalMs: repeatIntervalMs};
    if (Module.onPageCallsOffered) {
        Module.onPageCallsOffered();
    }
});

// clang-format on

void offerPageCalls() {
    kajuta_offer_page_calls(static_cast<int>(kajuta::RepeatDelayMicros / 1000),
                            static_cast<int>(kajuta::RepeatIntervalMicros / 1000),
                            static_cast<int>(kajuta::GamepadKeys.size()));
}
