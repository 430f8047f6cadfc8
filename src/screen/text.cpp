// Stroked text: the Hershey triplex font as font 1 and a single-stroke Hershey font as
// font 2, drawn as one-pixel lines.
#include "screen/graphics.h"
#include "screen/graphics_state.h"
#include "screen/stroke_font.h"

#include <algorithm>
#include <cmath>

namespace kajuta {

using detail::graphicsState;

namespace {

// Glyphs stand on a baseline at 0 and reach 21 units up for capitals, 25 for the tallest
// marks ("/", "$", "#") and 7 down for descenders; a line of text is 32 units high, its top
// 25 units above the baseline, so that no glyph reaches above or below its line.
constexpr int UnitsAboveBaseline = 25;
constexpr int LineUnits = 32;

const StrokeGlyph& glyphOf(const StrokeFont& font, char c) {
    return font[static_cast<unsigned char>(c)];
}

// Pixels per font unit for a text size. Chosen so that every text the game places fits:
// size 3 of font 1 keeps "ZYCIA :" left of its value, size 1 keeps 23 characters inside
// the message box, and size 4 of font 2 keeps the editor's legend pieces apart.
double unitScale(const TextSettings& text) {
    const int size = std::max(1, text.size);
    if (text.font == 2) {
        return 0.075 * size;
    }
    static constexpr double TriplexScales[] = {0.5, 0.55, 0.6, 0.8, 1.0};
    if (size <= 5) {
        return TriplexScales[size - 1];
    }
    return 0.2 * size;
}

int scaled(double units, double scale) {
    return static_cast<int>(std::lround(units * scale));
}

// The advance of a glyph. A few glyphs of the font files come with no width although they
// have strokes ("J" of the triplex font); they take the room of their strokes with the
// left bearing repeated on the right.
int glyphAdvance(const StrokeGlyph& glyph) {
    if (glyph.width != 0 || glyph.paths.empty()) {
        return glyph.width;
    }
    int left = 1000;
    int right = -1000;
    for (const std::vector<StrokeVertex>& path : glyph.paths) {
        for (const StrokeVertex& vertex : path) {
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
        }
    }
    return right + std::max(left, 0);
}

int widthInUnits(const StrokeFont& font, std::string_view text) {
    int units = 0;
    for (char c : text) {
        units += glyphAdvance(glyphOf(font, c));
    }
    return units;
}

} // namespace

void setTextStyle(int fontNumber, int direction, int size) {
    auto& text = graphicsState().text;
    text.font = fontNumber;
    text.direction = direction;
    text.size = size;
}

void setTextAlign(HorizontalAlign horizontal, VerticalAlign vertical) {
    auto& text = graphicsState().text;
    text.horizontal = horizontal;
    text.vertical = vertical;
}

TextSettings getTextSettings() {
    return graphicsState().text;
}

int textWidth(std::string_view text) {
    const TextSettings& settings = graphicsState().text;
    return scaled(widthInUnits(strokeFont(settings.font), text), unitScale(settings));
}

int textHeight() {
    const TextSettings& settings = graphicsState().text;
    return scaled(LineUnits, unitScale(settings));
}

int textInkRight(std::string_view text) {
    const TextSettings& settings = graphicsState().text;
    const StrokeFont& font = strokeFont(settings.font);
    const double scale = unitScale(settings);
    int right = -1;
    int penUnits = 0;
    for (char c : text) {
        const StrokeGlyph& glyph = glyphOf(font, c);
        for (const std::vector<StrokeVertex>& path : glyph.paths) {
            for (const StrokeVertex& vertex : path) {
                right = std::max(right, scaled(penUnits + vertex.x, scale));
            }
        }
        penUnits += glyphAdvance(glyph);
    }
    return right;
}

void drawText(int x, int y, std::string_view text) {
    const TextSettings& settings = graphicsState().text;
    const StrokeFont& font = strokeFont(settings.font);
    const double scale = unitScale(settings);
    const int colour = graphicsState().colour;

    int left = x;
    if (settings.horizontal == HorizontalAlign::Center) {
        left = x - textWidth(text) / 2;
    } else if (settings.horizontal == HorizontalAlign::Right) {
        left = x - textWidth(text);
    }
    int top = y;
    if (settings.vertical == VerticalAlign::Center) {
        top = y - textHeight() / 2;
    } else if (settings.vertical == VerticalAlign::Bottom) {
        top = y - textHeight();
    }

    int penUnits = 0;
    for (char c : text) {
        const StrokeGlyph& glyph = glyphOf(font, c);
        for (const std::vector<StrokeVertex>& path : glyph.paths) {
            for (std::size_t i = 0; i < path.size(); ++i) {
                const int px = left + scaled(penUnits + path[i].x, scale);
                const int py = top + scaled(UnitsAboveBaseline - path[i].y, scale);
                if (i == 0) {
                    detail::lineInColour(px, py, px, py, colour);
                    continue;
                }
                const int qx = left + scaled(penUnits + path[i - 1].x, scale);
                const int qy = top + scaled(UnitsAboveBaseline - path[i - 1].y, scale);
                detail::lineInColour(qx, qy, px, py, colour);
            }
        }
        penUnits += glyphAdvance(glyph);
    }
}

} // namespace kajuta
