#pragma once
// Drawing board cells and whole cabins with the pictures of a bank.

#include "files/pictures.h"
#include "model/cabin.h"
#include "screen/draw_mode.h"

namespace kajuta {

// Draws picture `picture` at board cell (x, y), whose top-left pixel is (160 + 20x, 20y); a
// picture number outside 1..24 stops with a range-check error.
void drawCellPicture(const PictureBank& pictures, int x, int y, int picture, DrawMode mode);
// Draws the pictures of the cabin's cells 1..20 by copying; other cells are not drawn.
void drawCabin(const PictureBank& pictures, const Cabin& cabin);

} // namespace kajuta
