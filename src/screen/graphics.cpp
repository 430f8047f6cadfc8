/*
 * Draws pixels, lines and planar pictures into one framebuffer that holds a colour number per
 * byte. Drawing calls add the viewport's corner to their coordinates and then work in absolute
 * screen positions, where anything off the screen is dropped. Single pixels and lines go through
 * plotAbsolute, while putPicture writes whole rows directly and so does its own clipping and row
 * marking. The marks pile up in the shared state until takeWrittenRows hands them over and clears
 * them.
 */
#include "screen/graphics.h"

#include "screen/graphics_state.h"
#include "screen/vga256.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace kajuta {

namespace detail {

GraphicsState& graphicsState() {
    static GraphicsState state;
    return state;
}

void plotAbsolute(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) {
        return;
    }
    // The mask keeps each stored value in 0..15, which the Xor drawing and the palette rely on.
    graphicsState().pixels[framebufferIndex(x, y)] = static_cast<std::uint8_t>(colour & 15);
    graphicsState().writtenRows.set(static_cast<std::size_t>(y));
}

// Bresenham's line for every direction: dy is kept negative, and error tells which axis is due a
// step. From (0,0) to (3,1) error starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
void lineInColour(int x1, int y1, int x2, int y2, int colour) {
    const Viewport& view = graphicsState().viewport;
    x1 += view.x1;
    x2 += view.x1;
    y1 += view.y1;
    y2 += view.y1;
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        plotAbsolute(x1, y1, colour);
        // Tested after plotting, so the end point is drawn and a line of zero length still sets
        // one pixel.
        if (x1 == x2 && y1 == y2) {
            return;
        }
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
}

} // namespace detail

using detail::graphicsState;

namespace {

// Positions off the screen read as colour 0, so a picture may be grabbed across the screen's edge.
int pixelAt(int absoluteX, int absoluteY) {
    if (absoluteX < 0 || absoluteY < 0 || absoluteX >= ScreenWidth || absoluteY >= ScreenHeight) {
        return 0;
    }
    return graphicsState().pixels[framebufferIndex(absoluteX, absoluteY)];
}

int planeBytes(int width) {
    return (width + 7) / 8;
}

// For each byte of a bit plane: its eight pixels as eight bytes of 0 or 1, the leftmost
// pixel (the high bit) in the lowest byte.
constexpr std::array<std::uint64_t, 256> spreadPlaneBits() {
    // Byte 0x81, the outer two pixels set, becomes 0x0100000000000001.
    std::array<std::uint64_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int pixel = 0; pixel < 8; ++pixel) {
            if ((byte & (0x80 >> pixel)) != 0) {
                table[static_cast<std::size_t>(byte)] |= std::uint64_t{1} << (8 * pixel);
            }
        }
    }
    return table;
}

constexpr std::array<std::uint64_t, 256> PlaneBits = spreadPlaneBits();

// The colours of the eight pixels of byte `group` of a row's four planes, as above.
std::uint64_t eightColours(const std::uint8_t* planes, int rowBytes, int group) {
    // Each spread byte is 0 or 1 and moves up by at most 3 bits, so no pixel spills into its
    // neighbour. A pixel set in planes 0 and 2 gets 1 + 4 = colour 5.
    return PlaneBits[planes[group]] | PlaneBits[planes[rowBytes + group]] << 1 |
           PlaneBits[planes[2 * rowBytes + group]] << 2 |
           PlaneBits[planes[3 * rowBytes + group]] << 3;
}

// Does not check the length: the block must hold at least offset + 2 bytes.
int readWord(const PictureBlock& block, std::size_t offset) {
    return block[offset] | (block[offset + 1] << 8);
}

} // namespace

void openGraphics() {
    auto& state = graphicsState();
    state.pixels.fill(0);
    // Every row is marked, so the next takeWrittenRows reports the whole cleared screen.
    state.writtenRows.set();
    state.viewport = Viewport{};
    state.colour = 15;
    state.text = TextSettings{};
    state.open = true;
    setCurrentVideoMode(VideoMode::Graphics16);
}

void closeGraphics() {
    graphicsState().open = false;
    setCurrentVideoMode(VideoMode::Text);
}

bool graphicsOpen() {
    return graphicsState().open;
}

void setViewport(int x1, int y1, int x2, int y2) {
    // The corners are stored as given, not put in order; with x2 < x1 or y2 < y1 clearViewport
    // clears nothing.
    graphicsState().viewport = Viewport{x1, y1, x2, y2};
}

void setWholeScreenViewport() {
    graphicsState().viewport = Viewport{};
}

Viewport getViewport() {
    return graphicsState().viewport;
}

void clearViewport() {
    const Viewport& view = graphicsState().viewport;
    for (int y = view.y1; y <= view.y2; ++y) {
        for (int x = view.x1; x <= view.x2; ++x) {
            detail::plotAbsolute(x, y, 0);
        }
    }
}

void clearScreen() {
    graphicsState().pixels.fill(0);
    graphicsState().writtenRows.set();
    graphicsState().viewport = Viewport{};
}

int pictureSize(int x1, int y1, int x2, int y2) {
    const int width = std::abs(x2 - x1) + 1;
    const int height = std::abs(y2 - y1) + 1;
    // Four bytes of size words, the planes, and two bytes at the end that grabPicture leaves 0. A
    // 10 x 10 area needs 2 bytes per plane row: 6 + 10 * 4 * 2 = 86.
    return 6 + height * 4 * planeBytes(width);
}

bool pictureBlockValid(const PictureBlock& block) {
    // The size words can only be read once their four bytes are known to be there.
    if (block.size() < 4) {
        return false;
    }
    const int width = readWord(block, 0);
    const int height = readWord(block, 2);
    if (width == 0 || height == 0) {
        return false;
    }
    // The two bytes after the planes count too, so a block cut off right after its last plane is
    // refused.
    return block.size() >= 6 + static_cast<std::size_t>(height) * 4 * planeBytes(width);
}

void grabPicture(int x1, int y1, int x2, int y2, PictureBlock& block) {
    const Viewport& view = graphicsState().viewport;
    const int left = std::min(x1, x2) + view.x1;
    const int top = std::min(y1, y2) + view.y1;
    const int width = std::abs(x2 - x1) + 1;
    const int height = std::abs(y2 - y1) + 1;
    const int rowBytes = planeBytes(width);
    // The zero fill matters: the loops below only ever set bits.
    block.assign(static_cast<std::size_t>(pictureSize(x1, y1, x2, y2)), 0);
    block[0] = static_cast<std::uint8_t>(width & 0xff);
    block[1] = static_cast<std::uint8_t>(width >> 8);
    block[2] = static_cast<std::uint8_t>(height & 0xff);
    block[3] = static_cast<std::uint8_t>(height >> 8);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int colour = pixelAt(left + column, top + row);
            for (int plane = 0; plane < 4; ++plane) {
                if ((colour >> plane) & 1) {
                    // In a block 10 wide, column 9 of row 1 in plane 2 lies at 4 + (4 + 2) * 2 + 1
                    // = 17, under bit 0x40.
                    const std::size_t offset =
                        4 + static_cast<std::size_t>(row * 4 + plane) * rowBytes + column / 8;
                    block[offset] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
                }
            }
        }
    }
}

void putPicture(int x, int y, const PictureBlock& block, DrawMode mode) {
    if (!pictureBlockValid(block)) {
        return;
    }
    const Viewport& view = graphicsState().viewport;
    const int width = readWord(block, 0);
    const int height = readWord(block, 2);
    const int rowBytes = planeBytes(width);
    const int left = view.x1 + x;
    const int top = view.y1 + y;
    // Only the part of the block that falls on the screen is drawn.
    const int firstColumn = std::max(0, -left);
    // These bounds are block columns, not screen columns: with left = -3 and width 16, columns 3
    // to 15 are drawn.
    const int endColumn = std::min(width, ScreenWidth - left);
    const int firstRow = std::max(0, -top);
    const int endRow = std::min(height, ScreenHeight - top);
    Framebuffer& pixels = graphicsState().pixels;
    for (int row = firstRow; row < endRow; ++row) {
        graphicsState().writtenRows.set(static_cast<std::size_t>(top) + row);
        const std::uint8_t* planes =
            block.data() + 4 + static_cast<std::size_t>(row * 4 * rowBytes);
        std::uint8_t* screenRow = pixels.data() + framebufferIndex(0, top + row);
        // Starts at the byte that holds firstColumn, so the first group may begin left of the
        // screen; begin and end trim it.
        for (int group = firstColumn / 8; group * 8 < endColumn; ++group) {
            const std::uint64_t colours = eightColours(planes, rowBytes, group);
            const int begin = std::max(group * 8, firstColumn);
            const int end = std::min(group * 8 + 8, endColumn);
            // Eight pixels go at once only when the whole group is visible, so the write stays
            // inside the row. It also needs a little-endian machine, where the lowest byte, the
            // leftmost pixel, comes first in memory; otherwise the loop below does the work.
            if (std::endian::native == std::endian::little && begin == group * 8 &&
                end == group * 8 + 8) {
                std::uint8_t* target = screenRow + left + begin;
                std::uint64_t shown;
                // memcpy is used because target need not be aligned for a 64-bit access.
                std::memcpy(&shown, target, sizeof shown);
                shown = mode == DrawMode::Xor ? shown ^ colours : colours;
                std::memcpy(target, &shown, sizeof shown);
                continue;
            }
            for (int column = begin; column < end; ++column) {
                // Shifts this column's byte down to the bottom; the bits that pad a plane row past
                // the width are never reached, as end stops at the width.
                const auto colour =
                    static_cast<std::uint8_t>(colours >> (8 * (column - group * 8)) & 15);
                std::uint8_t& pixel = screenRow[left + column];
                pixel = static_cast<std::uint8_t>(mode == DrawMode::Xor ? pixel ^ colour : colour);
            }
        }
    }
}

void setColor(int colour) {
    graphicsState().colour = colour & 15;
}

int getColor() {
    return graphicsState().colour;
}

void drawLine(int x1, int y1, int x2, int y2) {
    detail::lineInColour(x1, y1, x2, y2, graphicsState().colour);
}

void drawRectangle(int x1, int y1, int x2, int y2) {
    // Each side starts where the last one ended, so corners are plotted twice, which changes
    // nothing because lines overwrite and do not Xor.
    drawLine(x1, y1, x2, y1);
    drawLine(x2, y1, x2, y2);
    drawLine(x2, y2, x1, y2);
    drawLine(x1, y2, x1, y1);
}

void putPixel(int x, int y, int colour) {
    const Viewport& view = graphicsState().viewport;
    detail::plotAbsolute(view.x1 + x, view.y1 + y, colour);
}

int getPixel(int x, int y) {
    const Viewport& view = graphicsState().viewport;
    return pixelAt(view.x1 + x, view.y1 + y);
}

const Framebuffer& framebuffer() {
    return graphicsState().pixels;
}

ScreenRows takeWrittenRows() {
    // Copied before the reset, so each mark is handed out once; a second caller would miss the
    // rows the first one took.
    const ScreenRows written = graphicsState().writtenRows;
    graphicsState().writtenRows.reset();
    return written;
}

std::array<std::uint8_t, 3> paletteColour(int colour) {
    static constexpr std::array<std::array<std::uint8_t, 3>, 16> VgaPalette = {{
        {0, 0, 0},
        {0, 0, 170},
        {0, 170, 0},
        {0, 170, 170},
        {170, 0, 0},
        {170, 0, 170},
        {170, 85, 0},
        {170, 170, 170},
        {85, 85, 85},
        {85, 85, 255},
        {85, 255, 85},
        {85, 255, 255},
        {255, 85, 85},
        {255, 85, 255},
        {255, 255, 85},
        {255, 255, 255},
    }};
    // The mask keeps the index inside the table for any int: 16 gives the entry of 0.
    return VgaPalette[static_cast<std::size_t>(colour & 15)];
}

} // namespace kajuta
