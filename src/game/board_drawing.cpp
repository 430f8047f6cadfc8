/*
 * Puts pictures on the board by turning cell positions into pixels, one cell or a whole cabin at a
 * time.
 */
#include "game/board_drawing.h"

#include "model/board_screen.h"
#include "screen/graphics.h"

namespace kajuta {

void drawCellPicture(const PictureBank& pictures, int x, int y, int picture, DrawMode mode) {
    putPicture(cellLeft(x), cellTop(y), pictures[picture], mode);
}

void drawCabin(const PictureBank& pictures, const Cabin& cabin) {
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            const TileCode tile = getCell(x, y, cabin);
            // Picture numbers equal tile codes here; code 0 must be skipped, as the bank stops on
            // picture 0.
            if (tile >= 1 && tile <= HighestTile) {
                drawCellPicture(pictures, x, y, tile, DrawMode::Copy);
            }
        }
    }
}

} // namespace kajuta
