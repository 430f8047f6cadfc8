#pragma once
// The title screen: the game's name lit by a moving flame in the 320 x 200 mode with 256
// colours, shown until Enter.
//
// While the title runs a byte of video memory has two parts: bit 7 marks a pixel of a
// picture shape, bits 0..6 hold a flame intensity. The palette shows the flame only on
// marked pixels, so the shapes of the pictures fill with fire and the rest stays black.
//
// A title picture file holds a 16-bit little-endian width (bytes per row), a 16-bit height
// and then width * height pixel bytes, rows from the top.

#include "platform/files.h"

#include <cstddef>
#include <cstdint>

namespace kajuta {

// The two picture files, how many bytes of each the title reads, and where each is drawn.
inline constexpr const char* TitleTextFile = "DANE\\dane1.dat";
// The same line in English, drawn instead of TitleTextFile when the texts are English and
// the file is there.
inline constexpr const char* EnglishTitleTextFile = "DANE\\dane1en.dat";
inline constexpr std::size_t TitleTextBytes = 522;
inline constexpr int TitleTextX = 123;
inline constexpr int TitleTextY = 90;
inline constexpr const char* TitleNameFile = "DANE\\dane2.dat";
inline constexpr std::size_t TitleNameBytes = 6748;
inline constexpr int TitleNameX = 40;
inline constexpr int TitleNameY = 120;

// The rows the flame works on: flameStep rewrites the bytes from FlameFirstOffset up to,
// not including, FlameEndOffset (rows 100 to 150 less the last pixel of row 150). The
// seeding heats row FlameSeedRow and clears pixels of row FlameClearRow.
inline constexpr std::size_t FlameFirstOffset = 32000;
inline constexpr std::size_t FlameEndOffset = 48319;
inline constexpr int FlameSeedRow = 150;
inline constexpr int FlameClearRow = 199;
inline constexpr std::uint8_t FlameSeedHeat = 127;
inline constexpr std::uint8_t PixelMark = 128;
// A light grey that stays still: the palette entry of unflamed text.
inline constexpr std::uint8_t TitleGrey = 255;

// Sets the 256-colour mode, the palette and the two pictures, runs flame frames until
// Enter is read, and returns in the text mode. A missing or short picture file stops the
// program with a run-time error naming the file.
void runTitleScreen();

// Writes the 256-colour palette of the title (entries 0..197 black, then red, brown-olive
// and yellow; 255 light grey).
void setTitlePalette();

// Copies the picture's rows to video memory with its top-left at (x, y); a row that goes
// past column 319 goes on at the start of the next screen row. Bytes beyond those given
// and bytes that would fall outside the 64,000 of the screen are not drawn.
void drawTitlePicture(int x, int y, const Bytes& picture);

// The fresh heat of a frame: for each column x, a draw of random(100) below 77 puts the
// full heat into (x, 150); any other draw clears (x, 199).
void seedFlame();

// One frame of the flame, in place on video memory: each byte of the band becomes the
// rounded mean of itself and the three bytes below it, less one, keeping its mark.
void flameStep();

// Writes byte y * 320 + x of video memory; a pixel off the screen is a run-time error.
void putTitlePixel(int x, int y, std::uint8_t value);

} // namespace kajuta
