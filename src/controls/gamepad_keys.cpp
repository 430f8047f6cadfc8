/*
 * Looks up the constant table GamepadKeys in both directions, by index from a control to its key
 * and by search from a key back to a control. The player's moved keys enter in gamepadKeyFor
 * alone; the search and the help text work with the table's own keys.
 */
#include "controls/gamepad_keys.h"

#include "controls/keyscript.h"
#include "platform/translation.h"

#include <cctype>

namespace kajuta {

namespace {

// keysOf indexes the table by the control's number, so a row out of place would make a control
// type another one's key; this stops the build instead.
constexpr bool tableInControlOrder() {
    for (std::size_t index = 0; index < GamepadKeys.size(); ++index) {
        if (static_cast<std::size_t>(GamepadKeys[index].control) != index) {
            return false;
        }
    }
    return true;
}
static_assert(tableInControlOrder(), "GamepadKeys lists the controls in their order");

const PadControlKeys& keysOf(PadControl control) {
    return GamepadKeys[static_cast<std::size_t>(control)];
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

} // namespace

KeyPress gamepadKeyFor(PadControl control, bool shifted) {
    if (control == PadControl::Y && !shifted) {
        // The first letter of the translation, in lower case, stands in for the table's 't'.
        const char yes = *translateInContext("yes key", "T");
        return {static_cast<std::uint8_t>(std::tolower(static_cast<unsigned char>(yes))), 0};
    }
    const PadControlKeys& keys = keysOf(control);
    const KeyPress key = shifted && keys.shifted ? keys.shifted->key : keys.plain.key;
    return playKeysInUse() ? physicalKeyOf(key) : key;
}

std::optional<PadPress> padPressFor(KeyPress key) {
    for (const PadControlKeys& keys : GamepadKeys) {
        if (keys.plain.key == key) {
            return PadPress{keys.control, false};
        }
    }
    for (const PadControlKeys& keys : GamepadKeys) {
        if (keys.shifted && keys.shifted->key == key) {
            return PadPress{keys.control, true};
        }
    }
    return std::nullopt;
}

std::string gamepadKeysText() {
    std::string text;
    for (const PadControlKeys& keys : GamepadKeys) {
        // Two blanks and 23 columns make 25, the length of the trigger text below, so both key
        // columns line up.
        text += "  " + padded(std::string(keys.name), 23) +
                padded(keyScriptWord(keys.plain.key), 10) + std::string(keys.plain.meaning) + "\n";
        if (keys.shifted) {
            text += "    + left trigger       " + padded(keyScriptWord(keys.shifted->key), 10) +
                    std::string(keys.shifted->meaning) + "\n";
        }
    }
    return text;
}

} // namespace kajuta
