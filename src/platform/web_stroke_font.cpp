// The stroke fonts of the web build, decoded from the generated tables.
#include "platform/failure.h"
#include "platform/stroke_font.h"

#include <memory>
#include <string>

namespace kajuta {

// Decodes each stroke font from its compiled-in table on the first request and returns the same
// kept object from then on. Number 2 picks the second font and every other number the first; a
// table that fails to decode raises a runtime error.
const StrokeFont& strokeFont(int number) {
    static std::unique_ptr<StrokeFont> fonts[StrokeFontCount];
    const int index = number == 2 ? 1 : 0;
    if (!fonts[index]) {
        std::optional<StrokeFont> decoded = decodeStrokeFont(strokeFontTable(index + 1));
        if (!decoded) {
            runtimeError(ErrorCode::FileNotFound, std::string("the table of the stroked font ") +
                                                      StrokeFontNames[index] + " is damaged");
        }
        fonts[index] = std::make_unique<StrokeFont>(std::move(*decoded));
    }
    return *fonts[index];
}

} // namespace kajuta
