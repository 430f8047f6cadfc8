#pragma once
// The strokes of the two text fonts: font 1 (a triplex Hershey font) and font 2 (a
// single-stroke Hershey font).
//
// Contract:
// - strokeFont(1) and strokeFont(2) give 256 glyphs each, indexed by character. A glyph has
//   its advance as the font gives it (0 for some glyphs) and its paths, each a polyline of
//   vertices in font units: x from the pen position to the right, y up from the baseline.
// - Both builds decode the fonts from a table that a build-time tool writes from the Hershey
//   font files (tools/make_font_table.cpp), so the game reads no font file and the desktop
//   and the web draw the same vertices. A table that does not decode is a fault of the
//   build and throws std::logic_error.
// - A table holds, for each of the 256 characters in order: the advance, the number of
//   paths, and for each path its number of vertices followed by x, y of each vertex.
//   decodeStrokeFont refuses (nothing returned) a table that ends early or runs on.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kajuta {

struct StrokeVertex {
    int x = 0;
    int y = 0;
    bool operator==(const StrokeVertex&) const = default;
};

struct StrokeGlyph {
    int width = 0;
    std::vector<std::vector<StrokeVertex>> paths;
    bool operator==(const StrokeGlyph&) const = default;
};

using StrokeFont = std::array<StrokeGlyph, 256>;

constexpr int StrokeFontCount = 2;
// The Hershey font files behind fonts 1 and 2.
constexpr const char* StrokeFontNames[StrokeFontCount] = {"rowmant", "futural"};

// Font 1 or 2; any other number gives font 1.
const StrokeFont& strokeFont(int number);

// The tables that the font-table tool generates from the font files.
std::span<const std::int16_t> strokeFontTable(int number);

std::vector<std::int16_t> encodeStrokeFont(const StrokeFont& font);
std::optional<StrokeFont> decodeStrokeFont(std::span<const std::int16_t> table);

} // namespace kajuta
