// The stroke fonts, decoded from the tables generated at build time.
#include "screen/stroke_font.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace kajuta {

// Each font is decoded at its first use and then kept, so the returned reference stays valid. When
// decoding throws, the slot stays empty and the next call tries again.
const StrokeFont& strokeFont(int number) {
    static std::unique_ptr<StrokeFont> fonts[StrokeFontCount];
    // Number 7 gives index 0 and so table 1.
    const int index = number == 2 ? 1 : 0;
    if (!fonts[index]) {
        std::optional<StrokeFont> decoded = decodeStrokeFont(strokeFontTable(index + 1));
        if (!decoded) {
            throw std::logic_error(std::string("the table of the stroked font ") +
                                   StrokeFontNames[index] + " is damaged");
        }
        fonts[index] = std::make_unique<StrokeFont>(std::move(*decoded));
    }
    return *fonts[index];
}

} // namespace kajuta
