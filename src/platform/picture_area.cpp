#include "platform/picture_area.h"

#include <algorithm>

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
    outputWidth = std::max(outputWidth, 4);
    outputHeight = std::max(outputHeight, 3);
    const int whole = std::min(outputWidth / PictureWidth, outputHeight / PictureHeight);
    // The largest 4:3 area: as wide as the output unless that is too tall.
    const int fitWidth = std::min(outputWidth, outputHeight * 4 / 3);
    const int fitHeight = fitWidth * 3 / 4;
    if (whole >= 1 && whole * PictureWidth * 5 >= fitWidth * 4) {
        return centred(outputWidth, outputHeight, whole * PictureWidth, whole * PictureHeight,
                       whole);
    }
    return centred(outputWidth, outputHeight, fitWidth, fitHeight, 0);
}

} // namespace kajuta
