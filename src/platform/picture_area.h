#pragma once
// Where the screen goes inside a window or a fullscreen display.
//
// Contract: the 640 x 480 picture (and the 320 x 200 title, which fills the same area)
// keeps its 4:3 shape, centred, with black bars beside or above and below it. It is shown
// at a whole-number scale whenever one is at least 1 and fills at least 80 % of the
// largest 4:3 area that fits, so that pixels stay even; otherwise it takes that largest
// area (smaller than 640 x 480 when the output is).

#include <cstdint>

namespace kajuta {

struct PictureArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int wholeScale = 0; // the whole-number scale used, 0 when the scale is fractional
};

PictureArea pictureArea(int outputWidth, int outputHeight);

// Draws a picture of width x height pixels into `area` of an output whose rows are
// `outputPitch` pixels apart, each output pixel taking the nearest picture pixel.
void scaleNearest(const std::uint32_t* picture, int width, int height, std::uint32_t* output,
                  int outputPitch, const PictureArea& area);

} // namespace kajuta
