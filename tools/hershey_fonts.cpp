// The Hershey font files, read through libhersheyfont.
#include "hershey_fonts.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
extern "C" {
#include <hersheyfont.h>
}
#pragma GCC diagnostic pop

#include <memory>

namespace kajuta {

namespace {

// Loads one Hershey font and copies its glyphs into a StrokeFont of plain values. The library's
// font is owned by a unique_ptr with this deleter, so it is freed on each way out of loadFont, and
// the copying has to finish before then because the glyph and path pointers belong to it.
struct FontDeleter {
    void operator()(hershey_font* font) const { hershey_font_free(font); }
};

std::optional<StrokeFont> loadFont(const char* name) {
    const std::unique_ptr<hershey_font, FontDeleter> loaded(hershey_font_load(name));
    if (!loaded) {
        return std::nullopt;
    }
    StrokeFont font;
    for (int c = 0; c < 256; ++c) {
        const hershey_glyph* glyph =
            hershey_font_glyph(loaded.get(), static_cast<unsigned char>(c));
        StrokeGlyph& strokes = font[static_cast<std::size_t>(c)];
        strokes.width = glyph->width;
        for (const hershey_path* path = glyph->paths; path != nullptr; path = path->next) {
            // The reference stays good while this path is filled, as the next emplace_back comes
            // only afterwards.
            std::vector<StrokeVertex>& vertices = strokes.paths.emplace_back();
            for (int i = 0; i < path->nverts; ++i) {
                vertices.push_back(StrokeVertex{path->verts[i].x, path->verts[i].y});
            }
        }
    }
    return font;
}

} // namespace

std::optional<StrokeFont> readHersheyFont(int number) {
    return loadFont(StrokeFontNames[number == 2 ? 1 : 0]);
}

} // namespace kajuta
