#pragma once
// The picture bank and the drawing of cabins.
//
// Pictures[n], n = 1..24, is a 20 x 20 picture block as grabPicture makes it (246 bytes):
// 1..20 the tile of the same code, 21 the blank cell, 22 the editor cursor, 23 the player
// on a teleport, 24 the open exit. Pictures[0] is unused.

#include "model/cabin.h"
#include "model/picture_numbers.h"
#include "screen/graphics.h"

#include <array>
#include <string_view>

namespace kajuta {

constexpr int PictureRecordSize = 246;
constexpr int PictureSide = 20; // pixels across and down

extern std::array<PictureBlock, PictureCount + 1> Pictures;

// Fills Pictures from "Rysunki.dat"; a missing or short bank stops with a run-time error.
void loadPictures();
// As loadPictures, from the picture bank of the given game path.
void loadPictureBank(std::string_view gamePath);
// Draws the pictures of the cabin's cells 1..20 by copying; other cells are not drawn.
void drawCabin(const Cabin& cabin);
// Draws picture `picture` at board cell (x, y), whose top-left pixel is (160 + 20x, 20y).
void drawCellPicture(int x, int y, int picture, DrawMode mode);

} // namespace kajuta
