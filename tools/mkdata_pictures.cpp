// pictures SOURCE.txt OUT/Rysunki.dat [SHEET.png]: the picture bank, each picture drawn into the
// framebuffer and taken with grabPicture, and a contact sheet of all pictures at 4x.
#include "mkdata_commands.h"

#include "files/picture_text.h"
#include "platform/files.h"
#include "platform/screen_png.h"
#include "screen/graphics.h"

#include <cstdio>
#include <filesystem>

namespace kajuta::mkdata {

namespace {

// Turns the picture text into the binary picture bank and, when a third argument is given, a PNG
// sheet for looking the pictures over. buildPictures parses the source first, then opens the
// graphics, writes the bank and last draws the sheet. The sheet is composed on the shared screen
// and copied back from it, so its whole layout has to fit there.
constexpr int SheetScale = 4;
constexpr int SheetColumns = 6;
constexpr int SheetGap = 20;
constexpr int SheetLabelHeight = 16;
constexpr int SheetBackground = 8;
constexpr int SheetTile = PictureSide * SheetScale;
// A gap stands on both sides of every column: 6 tiles and 7 gaps, which is 6 tiles plus 140
// pixels.
constexpr int SheetWidth = SheetColumns * SheetTile + (SheetColumns + 1) * SheetGap;
// Rounds up, so that a last row only partly filled still counts: 13 pictures would need (13 + 5) /
// 6 = 3 rows.
constexpr int SheetRows = (PictureCount + SheetColumns - 1) / SheetColumns;
constexpr int SheetRowHeight = SheetTile + SheetLabelHeight + SheetGap / 2;
constexpr int SheetHeight = SheetRows * SheetRowHeight + SheetGap;
static_assert(SheetWidth <= ScreenWidth && SheetHeight <= ScreenHeight);

bool readSource(const std::string& path, std::vector<TextPicture>& pictures) {
    std::string text;
    if (!mkdata::readSourceText(path, text)) {
        return false;
    }
    PictureTextResult parsed = parsePictureText(text);
    if (parsed.error) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), parsed.error->c_str());
        return false;
    }
    pictures = std::move(parsed.pictures);
    return true;
}

// The blocks follow one another in the order of the list, with no header or separator added here.
Bytes pictureBank(const std::vector<TextPicture>& pictures) {
    Bytes bank;
    for (const TextPicture& picture : pictures) {
        const PictureBlock block = pictureBlockFromPixels(picture.pixels);
        bank.insert(bank.end(), block.begin(), block.end());
    }
    return bank;
}

// Integer division repeats each source pixel over a square of 4 x 4: offsets 0 to 3 read pixel 0,
// offsets 4 to 7 pixel 1.
void drawEnlarged(int left, int top, const PicturePixels& pixels) {
    for (int row = 0; row < SheetTile; ++row) {
        for (int column = 0; column < SheetTile; ++column) {
            putPixel(left + column, top + row,
                     pixels[static_cast<std::size_t>(row / SheetScale)]
                           [static_cast<std::size_t>(column / SheetScale)]);
        }
    }
}

// The sheet is laid out on the screen (grey ground, each picture with its number under it)
// and the part of the screen it covers is written out.
ScreenImage contactSheet(const std::vector<TextPicture>& pictures) {
    clearScreen();
    setColor(SheetBackground);
    for (int y = 0; y < SheetHeight; ++y) {
        drawLine(0, y, SheetWidth - 1, y);
    }
    setColor(15);
    setTextStyle(2, 0, 4);
    setTextAlign(HorizontalAlign::Center, VerticalAlign::Top);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Fills the grid row by row: index 7 lands in column 1 of row 1.
        const int column = static_cast<int>(i) % SheetColumns;
        const int row = static_cast<int>(i) / SheetColumns;
        const int left = SheetGap + column * (SheetTile + SheetGap);
        const int top = SheetGap + row * SheetRowHeight;
        drawEnlarged(left, top, pictures[i].pixels);
        // Centred under the tile, within the 16 pixels kept for labels; the number is the one the
        // picture carries, not its index in the list.
        drawText(left + SheetTile / 2, top + SheetTile + 3, std::to_string(pictures[i].number));
    }
    const ScreenImage screen = currentScreenImage();
    ScreenImage sheet;
    sheet.width = SheetWidth;
    sheet.height = SheetHeight;
    // The screen may be wider than the sheet, so each row is cut out by itself, three bytes to a
    // pixel.
    for (int y = 0; y < SheetHeight; ++y) {
        const std::uint8_t* rowStart = screen.rgb.data() + screen.offsetOf(0, y);
        sheet.rgb.insert(sheet.rgb.end(), rowStart, rowStart + std::size_t{3} * SheetWidth);
    }
    return sheet;
}

void makeParentDirectory(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
}

} // namespace

int buildPictures(const Arguments& arguments) {
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fprintf(stderr,
                     "usage: kajuta_mkdata pictures SOURCE.txt OUT/Rysunki.dat [SHEET.png]\n");
        return 2;
    }
    std::vector<TextPicture> pictures;
    if (!readSource(arguments[0], pictures)) {
        return 1;
    }
    // Has to come before anything is drawn; a source that fails to parse returns before this.
    openGraphics();
    const Bytes bank = pictureBank(pictures);
    makeParentDirectory(arguments[1]);
    std::string reason;
    if (!writeFileAtomic(arguments[1], bank, &reason)) {
        std::fprintf(stderr, "%s: %s\n", arguments[1].c_str(), reason.c_str());
        return 1;
    }
    // The bank is already written by now, so a failure here gives status 1 but leaves the new bank
    // in place. Without a third argument the sheet isn't even drawn.
    if (arguments.size() == 3 && !writePng(contactSheet(pictures), arguments[2])) {
        std::fprintf(stderr, "%s: cannot write the contact sheet\n", arguments[2].c_str());
        return 1;
    }
    return 0;
}

} // namespace kajuta::mkdata
