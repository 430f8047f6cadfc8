#pragma once
// The 320 x 200 screen mode with 256 colours that the title screen uses.
//
// Contract:
// - setVideoMode(0x13) selects the mode and clears the 64,000 bytes of video memory to 0;
//   setVideoMode(3) returns to the text mode (the display shows nothing but black).
// - Video memory is one linear array: pixel (x, y) is byte y * 320 + x.
// - The palette holds 256 entries of red, green and blue with 6 bits each. It is written
//   through two registers as on the VGA: writePaletteIndex(i) chooses entry i; every three
//   writePaletteData calls then give red, green and blue of that entry, after which the
//   index moves on to the next entry by itself. Only the low 6 bits of a written byte count.
// - The window shows this mode stretched to 4:3.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kajuta {

constexpr int TitleWidth = 320;
constexpr int TitleHeight = 200;
constexpr int VideoMemorySize = TitleWidth * TitleHeight;

enum class VideoMode : std::uint8_t { Text, Colour256, Graphics16 };

using VideoMemory = std::array<std::uint8_t, VideoMemorySize>;

// The place of pixel (x, y) in the video memory, reckoned in std::size_t.
constexpr std::size_t videoMemoryIndex(int x, int y) {
    return static_cast<std::size_t>(y) * TitleWidth + static_cast<std::size_t>(x);
}
using PaletteEntry = std::array<std::uint8_t, 3>;

void setVideoMode(int mode);
VideoMode currentVideoMode();
// Set by openGraphics and closeGraphics.
void setCurrentVideoMode(VideoMode mode);

VideoMemory& videoMemory();

void writePaletteIndex(std::uint8_t index);
void writePaletteData(std::uint8_t value);
// The 6-bit components of entry i.
PaletteEntry paletteEntry(int index);
// A 6-bit palette component (0..63; higher bits ignored) on the 8-bit scale of a display.
constexpr std::uint8_t sixBitToEight(std::uint8_t value) {
    return static_cast<std::uint8_t>((value & 63) * 255 / 63);
}

} // namespace kajuta
