#pragma once
// The picture the display shows: the screen of the current mode as RGB pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kajuta {

struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width * height * 3 bytes, row by row

    // Where pixel (x, y) starts in `rgb`.
    std::size_t offsetOf(int x, int y) const {
        return (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

// The 640 x 480 screen, or the 320 x 200 screen in the title mode; after the graphics
// were closed, the last graphics screen.
ScreenImage currentScreenImage();

} // namespace kajuta
