// The stroke font table that the web build compiles in holds exactly the strokes that the
// desktop build reads from the font files, and its decoder refuses a damaged table.
#include "platform/stroke_font.h"

#include <gtest/gtest.h>

namespace kajuta {
namespace {

TEST(StrokeFontTable, DecodesToTheFontsTheDesktopBuildReads) {
    for (int number = 1; number <= StrokeFontCount; ++number) {
        const std::optional<StrokeFont> decoded = decodeStrokeFont(strokeFontTable(number));
        ASSERT_TRUE(decoded.has_value()) << "font " << number;
        const StrokeFont& read = strokeFont(number);
        for (int c = 0; c < 256; ++c) {
            EXPECT_EQ((*decoded)[c], read[c]) << "font " << number << ", character " << c;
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
        EXPECT_GT(font[' '].width, 0) << "font " << number;
    }
}

TEST(StrokeFontTable, EncodeThenDecodeGivesTheFontBack) {
    StrokeFont font;
    font['A'] = StrokeGlyph{18, {{{0, 0}, {9, 21}, {18, 0}}, {{3, 7}, {15, 7}}}};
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
    std::vector<Case> cases = {
        {"empty", {}},
        {"cut by one", {table.begin(), table.end() - 1}},
        {"cut inside a path", {table.begin(), table.begin() + 2 * 65 + 4}},
        {"one more value", table},
        {"a negative path count", table},
        {"a negative vertex count", table},
    };
    cases[3].table.push_back(0);
    cases[4].table[1] = -1;
    cases[5].table[2 * 65 + 2] = -3;
    for (const Case& c : cases) {
        EXPECT_FALSE(decodeStrokeFont(c.table).has_value()) << c.what;
    }
}

} // namespace
} // namespace kajuta
