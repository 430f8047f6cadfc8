#pragma once
// The text form of the picture bank, in which data/pictures.txt keeps the 24 pictures.
//
//   # a comment line (anywhere)
//   picture 7 PipeRightUp
//   00000000ff0000000000          <- 20 lines of 20 hex digits 0..f, one colour per pixel
//   ...
//
// Every picture 1..24 appears exactly once, in any order.

#include "files/pictures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kajuta {

using PicturePixels =
    std::array<std::array<std::uint8_t, PictureSide>, PictureSide>; // [row][column]

struct TextPicture {
    int number = 0;
    std::string name;
    PicturePixels pixels{};
};

struct PictureTextResult {
    std::vector<TextPicture> pictures; // pictures[i] is picture i + 1
    std::optional<std::string> error;  // "line N: what is wrong"
};

PictureTextResult parsePictureText(std::string_view text);

// Draws the pixels at the top-left of the screen and takes them with grabPicture, so that the
// block is exactly in the graphics layer's own layout. The viewport is left as it was found.
PictureBlock pictureBlockFromPixels(const PicturePixels& pixels);

} // namespace kajuta
