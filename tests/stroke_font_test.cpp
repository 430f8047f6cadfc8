// The stroke font table that the game compiles in holds exactly the strokes of the font
// files it was written from, and its decoder refuses a damaged table.
#include "hershey_fonts.h"
#include "screen/stroke_font.h"

#include <gtest/gtest.h>

namespace kajuta {
namespace {

TEST(StrokeFontTable, DecodesToTheFontFiles) {
    for (int number = 1; number <= StrokeFontCount; ++number) {
        const std::optional<StrokeFont> read = readHersheyFont(number);
        // This has to stop the test, because the loop below dereferences the font that was read.
        ASSERT_TRUE(read.has_value()) << "font " << number;
        const StrokeFont& drawn = strokeFont(number);
        for (int c = 0; c < 256; ++c) {
            EXPECT_EQ(drawn[c], (*read)[c]) << "font " << number << ", character " << c;
        }
    }
}

TEST(StrokeFontTable, HoldsTheGlyphsTheGameWrites) {
    for (int number = 1; number <= StrokeFontCount; ++number) {
        const StrokeFont& font = strokeFont(number);
        for (char c : std::string_view("AZaz09:/*")) {
            EXPECT_FALSE(font[static_cast<unsigned char>(c)].paths.empty())
                << "font " << number << " '" << c << "'";
        }
        // Space is checked by width alone, since a blank glyph may have no paths at all.
        EXPECT_GT(font[' '].width, 0) << "font " << number;
    }
}

TEST(StrokeFontTable, EncodeThenDecodeGivesTheFontBack) {
    StrokeFont font;
    font['A'] = StrokeGlyph{18, {{{0, 0}, {9, 21}, {18, 0}}, {{3, 7}, {15, 7}}}};
    // Zero width, a negative coordinate and a path of a single vertex all have to survive the
    // round trip.
    font['.'] = StrokeGlyph{0, {{{-1, 0}}}};
    font[' '] = StrokeGlyph{16, {}};
    const std::optional<StrokeFont> back = decodeStrokeFont(encodeStrokeFont(font));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, font);
}

TEST(StrokeFontTable, ADamagedTableIsRefused) {
    StrokeFont font;
    font['A'] = StrokeGlyph{18, {{{0, 0}, {9, 21}, {18, 0}}}};
    const std::vector<std::int16_t> table = encodeStrokeFont(font);
    struct Case {
        const char* what;
        std::vector<std::int16_t> table;
    };
    // The last three cases start as whole copies and are damaged by index below, so their order
    // here must match those indices.
    std::vector<Case> cases = {
        {"empty", {}},
        {"cut by one", {table.begin(), table.end() - 1}},
        {"cut inside a path", {table.begin(), table.begin() + std::ptrdiff_t{2} * 65 + 4}},
        {"one more value", table},
        {"a negative path count", table},
        {"a negative vertex count", table},
    };
    cases[3].table.push_back(0);
    cases[4].table[1] = -1;
    // Each of the 65 glyphs before 'A' is empty and takes two values, width and path count. 'A'
    // therefore starts at 130, with its path count at 131 and its first vertex count at 132. The
    // cut above keeps 134 values, ending after the first vertex's x.
    cases[5].table[2 * 65 + 2] = -3;
    for (const Case& c : cases) {
        EXPECT_FALSE(decodeStrokeFont(c.table).has_value()) << c.what;
    }
}

} // namespace
} // namespace kajuta
