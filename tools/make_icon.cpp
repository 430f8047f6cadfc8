// kajuta_icon GAME_DIR OUT.png [SIZE]: the desktop icon, four tile pictures of the game's own
// picture bank (the vial and the player above, the source and the open exit below) on black,
// SIZE pixels square (default 128). The tiles fill 120/128 of the icon: at 128 and 256 each
// tile pixel is a whole square of 3 or 6; at the other sizes every icon pixel is the mean
// of the tile colours under it.
#include "files/pictures.h"
#include "platform/failure.h"
#include "platform/screen_png.h"
#include "screen/graphics.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int DefaultSize = 128;
constexpr int Tiles = 2;
constexpr int TilesSide = Tiles * kajuta::PictureSide; // the tiles' pixels across
constexpr int Samples = 8;                             // per icon pixel, across and down

void drawTiles(const kajuta::PictureBank& bank) {
    const int pictures[Tiles][Tiles] = {{2, kajuta::Picture::Player},
                                        {14, kajuta::Picture::ExitOpen}};
    for (int row = 0; row < Tiles; ++row) {
        for (int column = 0; column < Tiles; ++column) {
            kajuta::putPicture(column * kajuta::PictureSide, row * kajuta::PictureSide,
                               bank[pictures[row][column]], kajuta::DrawMode::Copy);
        }
    }
}

kajuta::ScreenImage iconImage(int size) {
    kajuta::ScreenImage image{size, size, {}};
    image.rgb.assign(static_cast<std::size_t>(size) * size * 3, 0);
    const int drawn = size * 120 / 128;
    const int margin = (size - drawn) / 2;
    for (int y = 0; y < drawn; ++y) {
        for (int x = 0; x < drawn; ++x) {
            int sum[3] = {0, 0, 0};
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // The middle of each sample's square, in tile pixels.
                    const int tileX =
                        ((x * Samples + sx) * 2 + 1) * TilesSide / (drawn * Samples * 2);
                    const int tileY =
                        ((y * Samples + sy) * 2 + 1) * TilesSide / (drawn * Samples * 2);
                    const auto rgb = kajuta::paletteColour(kajuta::getPixel(tileX, tileY));
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += rgb[static_cast<std::size_t>(c)];
                    }
                }
            }
            const std::size_t at = image.offsetOf(x + margin, y + margin);
            for (int c = 0; c < 3; ++c) {
                image.rgb[at + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
                    (sum[c] + Samples * Samples / 2) / (Samples * Samples));
            }
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    const int size = argc == 4 ? std::atoi(argv[3]) : DefaultSize;
    if ((argc != 3 && argc != 4) || size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: kajuta_icon GAME_DIR OUT.png [SIZE, 16 to 1024]\n");
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[2]);
    std::error_code error;
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    try {
        kajuta::openGraphics();
        drawTiles(kajuta::readPictureBank());
    } catch (const kajuta::RuntimeError& failure) {
        std::fprintf(stderr, "Runtime error %d\n%s\n", failure.code(), failure.detail().c_str());
        return 1;
    }
    if (!kajuta::writePng(iconImage(size), out.string())) {
        std::fprintf(stderr, "%s: cannot write the icon\n", out.c_str());
        return 1;
    }
    return 0;
}
