/*
 * Converts cabins between a line-based text and grids of tile codes. A cabin is a heading with its
 * name, 14 rows of 22 characters, and one "raw X Y N" line for each "?" cell, whose code has no
 * character of its own. The parser takes lines off the front of the text, keeps the current one as
 * shared state for its methods, and stops at the first fault. Formatting writes the same parts in
 * the order the parser expects them.
 */
#include "model/cabin_text.h"

#include <charconv>
#include <sstream>

namespace kajuta {

namespace {

// A character's position is its tile code: "#" at 1 is Wall and "%" at 20 is BrittleWall. The
// order must follow the Tile enum, and "?" must stay out, since it marks a cell given by a "raw"
// line.
constexpr std::string_view TileCharacters = ".#o-|7rLJAXBTES@><^v%";

std::string_view trimRight(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

bool readInt(std::istringstream& in, int& value) {
    return static_cast<bool>(in >> value);
}

class CabinTextParser {
  public:
    explicit CabinTextParser(std::string_view text) : text_(text) {}

    CabinTextResult parse() {
        while (nextLine()) {
            if (skippable()) {
                continue;
            }
            if (line_.starts_with("cabin")) {
                if (!parseCabin()) {
                    break;
                }
                continue;
            }
            fail("expected \"cabin NAME\"");
            break;
        }
        // Cabins read before the fault are dropped too, so a result with an error holds none. The
        // result is then moved out, which makes a parser good for one parse.
        if (result_.error) {
            result_.cabins.clear();
        }
        return std::move(result_);
    }

  private:
    bool nextLine() {
        if (text_.empty()) {
            return false;
        }
        const std::size_t end = text_.find('\n');
        line_ = trimRight(text_.substr(0, end));
        // Without a final newline the rest of the text is the last line. A text that does end in a
        // newline gives no extra empty line.
        text_ = end == std::string_view::npos ? std::string_view{} : text_.substr(end + 1);
        ++lineNumber_;
        return true;
    }

    // Applies only between cabins. Inside one, parseCabin takes every line as it comes, because a
    // row of walls also begins with "#".
    bool skippable() const { return line_.empty() || line_[0] == '#'; }

    void fail(const std::string& message) {
        result_.error = "line " + std::to_string(lineNumber_) + ": " + message;
    }

    bool parseCabin() {
        TextCabin cabin;
        std::string_view name = line_.substr(5);
        while (!name.empty() && name.front() == ' ') {
            name.remove_prefix(1);
        }
        cabin.name = std::string(name);
        std::vector<std::pair<int, int>> unknownCells;
        for (int y = 1; y <= BoardRows; ++y) {
            if (!nextLine()) {
                fail("the cabin ends after " + std::to_string(y - 1) + " of 14 rows");
                return false;
            }
            if (line_.size() != BoardColumns) {
                fail("a row must have 22 characters, this one has " + std::to_string(line_.size()));
                return false;
            }
            for (int x = 1; x <= BoardColumns; ++x) {
                const char c = line_[static_cast<std::size_t>(x - 1)];
                if (c == '?') {
                    unknownCells.emplace_back(x, y);
                    continue;
                }
                const std::optional<TileCode> tile = tileFromCharacter(c);
                if (!tile) {
                    fail(std::string("unknown tile character '") + c + "'");
                    return false;
                }
                cabin.grid.bytes[static_cast<std::size_t>(gridOffset(x, y))] = *tile;
            }
        }
        for (std::size_t i = 0; i < unknownCells.size(); ++i) {
            if (!nextLine() || !parseRaw(cabin, unknownCells)) {
                // parseRaw may already have set a more exact message, which must not be
                // overwritten.
                if (!result_.error) {
                    fail("expected \"raw X Y N\" for every \"?\" of the cabin");
                }
                return false;
            }
        }
        result_.cabins.push_back(std::move(cabin));
        return true;
    }

    bool parseRaw(TextCabin& cabin, const std::vector<std::pair<int, int>>& unknownCells) {
        std::istringstream in{std::string(line_)};
        std::string word;
        int x = 0, y = 0, value = 0;
        if (!(in >> word) || word != "raw" || !readInt(in, x) || !readInt(in, y) ||
            !readInt(in, value)) {
            return false;
        }
        bool listed = false;
        for (const auto& [ux, uy] : unknownCells) {
            listed = listed || (ux == x && uy == y);
        }
        // Codes up to 20 have a character, so 20 is refused while 21 and 255 pass. The match with
        // a listed "?" cell also keeps x and y on the board for the write below.
        if (!listed || value <= HighestTile || value > 255) {
            fail("\"raw\" must name a \"?\" cell and a value 21..255");
            return false;
        }
        cabin.grid.bytes[static_cast<std::size_t>(gridOffset(x, y))] = static_cast<TileCode>(value);
        return true;
    }

    std::string_view text_;
    std::string_view line_;
    int lineNumber_ = 0;
    CabinTextResult result_;
};

} // namespace

char tileCharacter(TileCode tile) {
    if (tile > HighestTile) {
        return '?';
    }
    return TileCharacters[tile];
}

std::optional<TileCode> tileFromCharacter(char c) {
    const std::size_t index = TileCharacters.find(c);
    if (index == std::string_view::npos) {
        return std::nullopt;
    }
    return static_cast<TileCode>(index);
}

CabinTextResult parseCabinText(std::string_view text) {
    return CabinTextParser(text).parse();
}

std::string formatCabin(const TextCabin& cabin) {
    std::string out = "cabin " + cabin.name + "\n";
    // Collected during the same walk but added after the last row. Code 30 in cell (3, 2) puts "?"
    // in the row and "raw 3 2 30" here.
    std::string raws;
    for (int y = 1; y <= BoardRows; ++y) {
        for (int x = 1; x <= BoardColumns; ++x) {
            const TileCode tile = cabin.grid.bytes[static_cast<std::size_t>(gridOffset(x, y))];
            out.push_back(tileCharacter(tile));
            if (tile > HighestTile) {
                raws += "raw " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(tile) + "\n";
            }
        }
        out.push_back('\n');
    }
    return out + raws;
}

std::string formatCabins(const std::vector<TextCabin>& cabins) {
    std::string out;
    for (const TextCabin& cabin : cabins) {
        // A blank line separates cabins, with none before the first; the parser skips it.
        if (!out.empty()) {
            out.push_back('\n');
        }
        out += formatCabin(cabin);
    }
    return out;
}

} // namespace kajuta
