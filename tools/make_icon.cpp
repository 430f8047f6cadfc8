// kajuta_icon GAME_DIR OUT.png: the desktop icon, four tile pictures of the game's own picture
// bank (the vial and the player above, the source and the open exit below) at 3x on black.
#include "files/pictures.h"
#include "platform/failure.h"
#include "platform/graphics.h"
#include "platform/screen_image.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr int IconSize = 128;
constexpr int IconScale = 3;
constexpr int Tiles = 2;
constexpr int Margin = (IconSize - Tiles * kajuta::PictureSide * IconScale) / 2;
static_assert(Margin >= 0);

void drawTiles() {
    const int pictures[Tiles][Tiles] = {{2, kajuta::Picture::Player},
                                        {14, kajuta::Picture::ExitOpen}};
    for (int row = 0; row < Tiles; ++row) {
        for (int column = 0; column < Tiles; ++column) {
            kajuta::putPicture(column * kajuta::PictureSide, row * kajuta::PictureSide,
                               kajuta::Pictures[static_cast<std::size_t>(pictures[row][column])],
                               0);
        }
    }
}

kajuta::ScreenImage iconImage() {
    kajuta::ScreenImage image{IconSize, IconSize, {}};
    image.rgb.assign(static_cast<std::size_t>(IconSize * IconSize * 3), 0);
    const int drawn = Tiles * kajuta::PictureSide * IconScale;
    for (int y = 0; y < drawn; ++y) {
        for (int x = 0; x < drawn; ++x) {
            const auto rgb = kajuta::paletteColour(kajuta::getPixel(x / IconScale, y / IconScale));
            const std::size_t at =
                static_cast<std::size_t>(((y + Margin) * IconSize + x + Margin) * 3);
            image.rgb[at] = rgb[0];
            image.rgb[at + 1] = rgb[1];
            image.rgb[at + 2] = rgb[2];
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kajuta_icon GAME_DIR OUT.png\n");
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
        kajuta::loadPictures();
        drawTiles();
    } catch (const kajuta::RuntimeError& failure) {
        std::fprintf(stderr, "Runtime error %d\n%s\n", failure.code(), failure.detail().c_str());
        return 1;
    }
    if (!kajuta::writePng(iconImage(), out.string())) {
        std::fprintf(stderr, "%s: cannot write the icon\n", out.c_str());
        return 1;
    }
    return 0;
}
