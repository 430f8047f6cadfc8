// The table form of a stroke font, shared by the font-table tool and the web build.
#include "screen/stroke_font.h"

#include <cstddef>

namespace kajuta {

namespace {

// Walks the table once from front to back; the decoding functions share one reader, so each
// continues where the last stopped.
class TableReader {
  public:
    explicit TableReader(std::span<const std::int16_t> table) : table_(table) {}

    // At the end of the table it returns false and leaves the value as it was.
    bool read(int& value) {
        if (next_ >= table_.size()) {
            return false;
        }
        value = table_[next_++];
        return true;
    }

    bool atEnd() const { return next_ == table_.size(); }

  private:
    std::span<const std::int16_t> table_;
    std::size_t next_ = 0;
};

// A negative count is refused before the cast, which would turn -1 into an enormous size. A count
// of 0 gives an empty path.
bool readPath(TableReader& reader, std::vector<StrokeVertex>& path) {
    int count = 0;
    if (!reader.read(count) || count < 0) {
        return false;
    }
    path.resize(static_cast<std::size_t>(count));
    for (StrokeVertex& vertex : path) {
        if (!reader.read(vertex.x) || !reader.read(vertex.y)) {
            return false;
        }
    }
    return true;
}

bool readGlyph(TableReader& reader, StrokeGlyph& glyph) {
    int pathCount = 0;
    if (!reader.read(glyph.width) || !reader.read(pathCount) || pathCount < 0) {
        return false;
    }
    glyph.paths.resize(static_cast<std::size_t>(pathCount));
    for (std::vector<StrokeVertex>& path : glyph.paths) {
        if (!readPath(reader, path)) {
            return false;
        }
    }
    return true;
}

// Values must lie in -32768..32767 to survive the cast to 16 bits.
void append(std::vector<std::int16_t>& table, int value) {
    table.push_back(static_cast<std::int16_t>(value));
}

} // namespace

// A glyph of width 10 with one path (0,0) to (4,7) becomes 10, 1, 2, 0, 0, 4, 7; a glyph without
// paths takes two values, its width and 0. The order must match readGlyph() and readPath().
std::vector<std::int16_t> encodeStrokeFont(const StrokeFont& font) {
    std::vector<std::int16_t> table;
    for (const StrokeGlyph& glyph : font) {
        append(table, glyph.width);
        append(table, static_cast<int>(glyph.paths.size()));
        for (const std::vector<StrokeVertex>& path : glyph.paths) {
            append(table, static_cast<int>(path.size()));
            for (const StrokeVertex& vertex : path) {
                append(table, vertex.x);
                append(table, vertex.y);
            }
        }
    }
    return table;
}

// The table carries no glyph count: the 256 places of StrokeFont set how many are read.
std::optional<StrokeFont> decodeStrokeFont(std::span<const std::int16_t> table) {
    TableReader reader(table);
    StrokeFont font;
    for (StrokeGlyph& glyph : font) {
        if (!readGlyph(reader, glyph)) {
            return std::nullopt;
        }
    }
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return font;
}

} // namespace kajuta
