// The screen of the current mode as RGB pixels.
#include "screen/screen_image.h"

#include "screen/graphics.h"
#include "screen/vga256.h"

namespace kajuta {

namespace {

// Looks each byte of video memory up in the palette as it is now, then widens the 6-bit
// components: 63 becomes 255 and 32 becomes 129.
ScreenImage titleImage() {
    ScreenImage image{TitleWidth, TitleHeight, {}};
    image.rgb.reserve(static_cast<std::size_t>(VideoMemorySize) * 3);
    for (std::uint8_t index : videoMemory()) {
        const PaletteEntry entry = paletteEntry(index);
        for (std::uint8_t component : entry) {
            image.rgb.push_back(sixBitToEight(component));
        }
    }
    return image;
}

ScreenImage graphicsImage() {
    ScreenImage image{ScreenWidth, ScreenHeight, {}};
    image.rgb.reserve(static_cast<std::size_t>(ScreenWidth * ScreenHeight) * 3);
    // Each framebuffer byte appends three bytes, so the order of the bytes alone places the pixels
    // and offsetOf() relies on it.
    for (std::uint8_t colour : framebuffer()) {
        const auto rgb = paletteColour(colour);
        image.rgb.insert(image.rgb.end(), rgb.begin(), rgb.end());
    }
    return image;
}

} // namespace

ScreenImage currentScreenImage() {
    if (currentVideoMode() == VideoMode::Colour256) {
        return titleImage();
    }
    // The text mode comes here too, not only the 16-colour mode.
    return graphicsImage();
}

} // namespace kajuta
