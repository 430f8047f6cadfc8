/*
 * Works out the centred 4:3 rectangle for an output size and copies a picture into such a
 * rectangle. scaleNearest does not check the area against the output buffer, and it leaves the
 * pixels outside the area untouched, so the black bars are up to its caller. Neither function
 * keeps state between calls.
 */
#include "platform/picture_area.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kajuta {

namespace {

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

PictureArea centred(int outputWidth, int outputHeight, int width, int height, int wholeScale) {
    return PictureArea{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height,
                       wholeScale};
}

} // namespace

PictureArea pictureArea(int outputWidth, int outputHeight) {
    // With at least 4 x 3 to work on, the area never comes out empty.
    outputWidth = std::max(outputWidth, 4);
    outputHeight = std::max(outputHeight, 3);
    const int whole = std::min(outputWidth / PictureWidth, outputHeight / PictureHeight);
    // The largest 4:3 area: as wide as the output unless that is too tall.
    const int fitWidth = std::min(outputWidth, outputHeight * 4 / 3);
    const int fitHeight = fitWidth * 3 / 4;
    // The 80 % rule in whole numbers, measured on the width. 1920 x 1080 has whole 2 and fitWidth
    // 1440: 6400 >= 5760, so 1280 x 960 at 320, 60. 1280 x 720 has 1 and 960: 3200 < 3840, so 960
    // x 720.
    if (whole >= 1 && whole * PictureWidth * 5 >= fitWidth * 4) {
        return centred(outputWidth, outputHeight, whole * PictureWidth, whole * PictureHeight,
                       whole);
    }
    return centred(outputWidth, outputHeight, fitWidth, fitHeight, 0);
}

void scaleNearest(const std::uint32_t* picture, int width, int height, std::uint32_t* output,
                  int outputPitch, const PictureArea& area) {
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    std::vector<int> sourceColumn(static_cast<std::size_t>(area.width));
    for (int x = 0; x < area.width; ++x) {
        sourceColumn[static_cast<std::size_t>(x)] = x * width / area.width;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(area.width) * sizeof(std::uint32_t);
    int previousSourceRow = -1;
    for (int y = 0; y < area.height; ++y) {
        std::uint32_t* row =
            output + static_cast<std::ptrdiff_t>(area.y + y) * outputPitch + area.x;
        const int sourceRow = y * height / area.height;
        if (sourceRow == previousSourceRow) {
            // Copies the output row just above, which needs an outputPitch of at least area.width,
            // or the rows would overlap.
            std::memcpy(row, row - outputPitch, rowBytes); // the same row again
            continue;
        }
        const std::uint32_t* source = picture + static_cast<std::ptrdiff_t>(sourceRow) * width;
        for (int x = 0; x < area.width; ++x) {
            row[x] = source[sourceColumn[static_cast<std::size_t>(x)]];
        }
        previousSourceRow = sourceRow;
    }
}

} // namespace kajuta
