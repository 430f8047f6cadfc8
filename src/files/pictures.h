#pragma once
// The picture bank.
//
// Picture n, n = 1..24, is a 20 x 20 picture block as grabPicture makes it (246 bytes):
// 1..20 the tile of the same code, 21 the blank cell, 22 the editor cursor, 23 the player
// on a teleport, 24 the open exit.

#include "model/picture_numbers.h"
#include "screen/graphics.h"

#include <array>
#include <string_view>

namespace kajuta {

constexpr int PictureRecordSize = 246;
constexpr int PictureSide = 20; // pixels across and down

// The 24 pictures, as the bank file holds them. A bank made empty holds 24 empty blocks,
// which draw nothing.
class PictureBank {
  public:
    // Picture `number`; a number outside 1..24 stops with a range-check error.
    const PictureBlock& operator[](int number) const;
    // Makes `block` picture `number` (1..24).
    void set(int number, PictureBlock block);
    bool operator==(const PictureBank&) const = default;

  private:
    std::array<PictureBlock, PictureCount> blocks_;
};

// Reads the picture bank "Rysunki.dat"; a missing or short bank stops with a run-time error.
PictureBank readPictureBank();
// As readPictureBank(), from the picture bank at the given game path.
PictureBank readPictureBank(std::string_view gamePath);

} // namespace kajuta
