/*
 * Keeps a copy of the screen's pixel bytes beside their ARGB form and reports at each refresh
 * which rows of that form changed. A refresh clears the marks, takes the title or the graphics
 * path by the current mode, compares screen rows with the copy and converts those that differ. The
 * first refresh, forget(), a switch between the two paths or a new title palette starts over: the
 * buffers are sized anew and every row is marked.
 */
#include "screen/shown_screen.h"

#include "screen/graphics.h"

#include <algorithm>
#include <cstring>

namespace kajuta {

namespace {

// Packs alpha, red, green and blue from the high byte down: pure red gives 0xffff0000.
std::uint32_t opaque(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return 0xff000000u | static_cast<std::uint32_t>(red) << 16 |
           static_cast<std::uint32_t>(green) << 8 | blue;
}

std::array<PaletteEntry, 256> titlePalette() {
    std::array<PaletteEntry, 256> palette{};
    for (int index = 0; index < 256; ++index) {
        palette[static_cast<std::size_t>(index)] = paletteEntry(index);
    }
    return palette;
}

} // namespace

// The result refers to the member itself, so the next call overwrites it; copy the rows to keep
// them longer.
const PictureRows& ShownScreen::refresh() {
    changed_.reset();
    if (currentVideoMode() == VideoMode::Colour256) {
        refreshTitle();
    } else {
        refreshGraphics();
    }
    return changed_;
}

// The marks set here force the callers to convert every row. Without them a screen row of zero
// bytes would equal the zeroed copy, be skipped, and leave its pixels at 0, which is not opaque.
// Assigning may also move the buffer, so a pointer from pixels() must be fetched again after a
// refresh.
void ShownScreen::startOver(int width, int height, bool title) {
    valid_ = true;
    title_ = title;
    width_ = width;
    height_ = height;
    shown_.assign(static_cast<std::size_t>(width) * height, 0);
    argb_.assign(static_cast<std::size_t>(width) * height, 0);
    for (int row = 0; row < height; ++row) {
        changed_.set(static_cast<std::size_t>(row));
    }
}

void ShownScreen::refreshGraphics() {
    const Framebuffer& screen = framebuffer();
    ScreenRows written = takeWrittenRows();
    if (!valid_ || title_) {
        startOver(ScreenWidth, ScreenHeight, false);
        for (int colour = 0; colour < 16; ++colour) {
            const auto rgb = paletteColour(colour);
            // The title path fills the same table with its own 256 colours, so these 16 are loaded
            // again on each start over.
            colours_[static_cast<std::size_t>(colour)] = opaque(rgb[0], rgb[1], rgb[2]);
        }
        // Rows without a mark are skipped below, and a fresh picture needs all of them.
        written.set();
    }
    for (int row = 0; row < ScreenHeight; ++row) {
        if (!written.test(static_cast<std::size_t>(row))) {
            continue;
        }
        const std::size_t offset = static_cast<std::size_t>(row) * ScreenWidth;
        // Drawing may have put the same bytes back; such a row is dropped unless starting over
        // marked it.
        if (!changed_.test(static_cast<std::size_t>(row)) &&
            std::memcmp(shown_.data() + offset, screen.data() + offset, ScreenWidth) == 0) {
            continue;
        }
        std::memcpy(shown_.data() + offset, screen.data() + offset, ScreenWidth);
        changed_.set(static_cast<std::size_t>(row));
        convertRow(row);
    }
}

void ShownScreen::refreshTitle() {
    const std::array<PaletteEntry, 256> palette = titlePalette();
    if (!valid_ || !title_ || palette != palette_) {
        startOver(TitleWidth, TitleHeight, true);
        palette_ = palette;
        for (std::size_t index = 0; index < 256; ++index) {
            const PaletteEntry& entry = palette[index];
            colours_[index] =
                opaque(sixBitToEight(entry[0]), sixBitToEight(entry[1]), sixBitToEight(entry[2]));
        }
    }
    // The flame rewrites whole rows every frame, but a pixel without the mark stays black
    // whatever its value: a row counts as changed only when a colour in it did.
    const VideoMemory& memory = videoMemory();
    std::array<std::uint32_t, TitleWidth> colours{};
    for (int row = 0; row < TitleHeight; ++row) {
        const std::size_t offset = static_cast<std::size_t>(row) * TitleWidth;
        const bool everything = changed_.test(static_cast<std::size_t>(row));
        if (!everything &&
            std::memcmp(shown_.data() + offset, memory.data() + offset, TitleWidth) == 0) {
            continue;
        }
        // The bytes are stored before the colours are compared, so a row with new values but the
        // same colours passes the cheap test at the next refresh.
        std::memcpy(shown_.data() + offset, memory.data() + offset, TitleWidth);
        std::transform(memory.begin() + static_cast<std::ptrdiff_t>(offset),
                       memory.begin() + static_cast<std::ptrdiff_t>(offset + TitleWidth),
                       colours.begin(), [&](std::uint8_t value) { return colours_[value]; });
        std::uint32_t* shownColours = argb_.data() + offset;
        if (everything ||
            std::memcmp(shownColours, colours.data(), sizeof(std::uint32_t) * TitleWidth) != 0) {
            std::memcpy(shownColours, colours.data(), sizeof(std::uint32_t) * TitleWidth);
            changed_.set(static_cast<std::size_t>(row));
        }
    }
}

void ShownScreen::convertRow(int row) {
    const std::size_t offset = static_cast<std::size_t>(row) * width_;
    // The mask keeps the index within the 16 loaded colours: a byte of 18 shows colour 2.
    std::transform(shown_.begin() + static_cast<std::ptrdiff_t>(offset),
                   shown_.begin() + static_cast<std::ptrdiff_t>(offset + width_),
                   argb_.begin() + static_cast<std::ptrdiff_t>(offset),
                   [&](std::uint8_t value) { return colours_[value & 15]; });
}

} // namespace kajuta
