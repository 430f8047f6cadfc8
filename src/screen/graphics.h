#pragma once
// The 640 x 480, 16-colour graphics screen.
//
// The screen is a framebuffer of 4-bit colour numbers (0..15) shown with the standard
// 16-colour VGA palette. Everything here is plain C++; the window back end only presents
// the framebuffer. The contract each operation keeps:
//
// - Coordinates passed to drawing operations are relative to the current viewport's
//   top-left corner. Viewports never clip: a pixel outside the viewport is still drawn,
//   and a pixel that falls outside the screen is skipped, never written out of bounds.
// - openGraphics: screen cleared to 0, viewport = whole screen, colour 15, text style
//   font 1, direction 0, size 1, aligned left and top.
// - clearViewport fills the viewport with colour 0; clearScreen clears the whole screen
//   and resets the viewport to the whole screen.
// - putPicture(x, y, block, mode): DrawMode::Copy copies, DrawMode::Xor combines by
//   exclusive-or, so that drawing the same block twice at the same place with Xor restores
//   the screen.
// - grabPicture fills a block of pictureSize bytes: two 16-bit little-endian words
//   (width, height), then for each row four bit planes of ceil(width / 8) bytes (plane 0
//   holds bit 0 of each colour), leftmost pixel in the high bit. A block whose size words
//   do not fit its length draws nothing (the picture bank refuses such blocks as it loads).
// - drawLine draws both end points; drawRectangle is a one-pixel outline, corners included.
// - Text: font 1 is a triplex stroked font, font 2 a small single-stroke font, drawn as
//   one-pixel lines without anti-aliasing, so the same text drawn again in colour 0
//   erases itself exactly. Characters a font lacks draw nothing and take no room.

#include "screen/draw_mode.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kajuta {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

using PictureBlock = std::vector<std::uint8_t>;

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Center, Bottom };

struct TextSettings {
    int font = 1;
    int direction = 0;
    int size = 1;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool operator==(const TextSettings&) const = default;
};

struct Viewport {
    int x1 = 0, y1 = 0, x2 = ScreenWidth - 1, y2 = ScreenHeight - 1;
    bool operator==(const Viewport&) const = default;
};

using Framebuffer = std::array<std::uint8_t, std::size_t{ScreenWidth} * ScreenHeight>;

// The place of screen pixel (x, y) in a Framebuffer, reckoned in std::size_t.
constexpr std::size_t framebufferIndex(int x, int y) {
    return static_cast<std::size_t>(y) * ScreenWidth + static_cast<std::size_t>(x);
}

void openGraphics();
void closeGraphics();
bool graphicsOpen();

void setViewport(int x1, int y1, int x2, int y2);
// The whole screen as viewport: what every routine leaves behind.
void setWholeScreenViewport();
Viewport getViewport();
void clearViewport();
void clearScreen();

void putPicture(int x, int y, const PictureBlock& block, DrawMode mode);
void grabPicture(int x1, int y1, int x2, int y2, PictureBlock& block);
int pictureSize(int x1, int y1, int x2, int y2);
// True when the block's size words describe a rectangle that its length holds.
bool pictureBlockValid(const PictureBlock& block);

void setColor(int colour);
int getColor();

void drawRectangle(int x1, int y1, int x2, int y2);
void drawLine(int x1, int y1, int x2, int y2);
void putPixel(int x, int y, int colour);
int getPixel(int x, int y);

void setTextStyle(int font, int direction, int size);
void setTextAlign(HorizontalAlign horizontal, VerticalAlign vertical);
TextSettings getTextSettings();
void drawText(int x, int y, std::string_view text);
// Width and height in pixels that drawText gives the text in the current style.
int textWidth(std::string_view text);
int textHeight();
// How far right of its left edge the text drawn left-aligned in the current style sets a
// pixel: the x offset of its rightmost pixel, or -1 when it sets none.
int textInkRight(std::string_view text);

// The whole screen, row by row, one colour number per pixel.
const Framebuffer& framebuffer();

// One flag per screen row.
using ScreenRows = std::bitset<ScreenHeight>;
// The rows that drawing wrote since the last call, and the marks cleared: every operation
// marks each row it writes, whether or not a pixel there changed (so a row drawn over with
// the same picture is marked too, and an unmarked row is exactly as it was). A new or
// cleared screen has every row marked. The back ends present only the marked rows.
ScreenRows takeWrittenRows();
// Red, green and blue (0..255) of colour c of the 16-colour palette.
std::array<std::uint8_t, 3> paletteColour(int colour);

} // namespace kajuta
