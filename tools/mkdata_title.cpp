// title SOURCE_DIR OUT/dane1.dat OUT/dane2.dat [OUT/dane1en.dat]: the two title pictures
// from their text art, and the English "press Enter" line that replaces dane1.dat when the
// texts are English.
//
// A source (SOURCE_DIR/dane1.txt, SOURCE_DIR/dane2.txt, SOURCE_DIR/dane1en.txt) holds, in any order
// before the art:
//   size W H     the picture's width and height in pixels
//   ink V        the byte every '#' becomes (0..255); '.' becomes 0
//   cell W H     the pixels each character of the art stands for (default 1 1)
// and then the art: rows made only of '#' and '.', one character per cell, so that the
// rows times the cell give exactly W x H pixels. Blank lines and lines that begin with "# "
// are comments.
#include "mkdata_commands.h"

#include "intro/title.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kajuta::mkdata {

namespace {

struct TitleArt {
    int width = 0;
    int height = 0;
    int ink = -1;
    int cellWidth = 1;
    int cellHeight = 1;
    std::vector<std::string> rows;
};

bool isArtRow(const std::string& line) {
    return !line.empty() && line.find_first_not_of("#.") == std::string::npos;
}

bool isComment(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos || line.rfind("# ", 0) == 0;
}

void complain(const std::string& file, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message.c_str());
}

bool readPair(std::istringstream& words, int& first, int& second) {
    return static_cast<bool>(words >> first >> second) && first >= 0 && second >= 0;
}

bool readSetting(const std::string& line, TitleArt& art) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    bool good = false;
    if (keyword == "size") {
        good = readPair(words, art.width, art.height);
    } else if (keyword == "cell") {
        good = readPair(words, art.cellWidth, art.cellHeight) && art.cellWidth > 0 &&
               art.cellHeight > 0;
    } else if (keyword == "ink") {
        good = static_cast<bool>(words >> art.ink) && art.ink >= 0 && art.ink <= 255;
    }
    std::string rest;
    return good && !(words >> rest);
}

std::optional<TitleArt> readArt(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", file.c_str());
        return std::nullopt;
    }
    TitleArt art;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (isArtRow(line)) {
            art.rows.push_back(line);
        } else if (isComment(line)) {
            continue;
        } else if (!art.rows.empty() || !readSetting(line, art)) {
            complain(file, number,
                     "not a setting (size W H, ink V, cell W H) nor a row of # and .");
            return std::nullopt;
        }
    }
    return art;
}

bool artFits(const std::string& file, const TitleArt& art, std::size_t bytesRead) {
    if (art.ink < 0) {
        complain(file, 0, "no ink given");
        return false;
    }
    if (static_cast<std::size_t>(art.width) * static_cast<std::size_t>(art.height) + 4 >
        bytesRead) {
        complain(file, 0,
                 "a picture of " + std::to_string(art.width) + " x " + std::to_string(art.height) +
                     " does not fit the " + std::to_string(bytesRead) + " bytes the title reads");
        return false;
    }
    if (static_cast<int>(art.rows.size()) * art.cellHeight != art.height) {
        complain(file, 0,
                 "the art has " + std::to_string(art.rows.size()) + " rows of cells, not " +
                     std::to_string(art.height) + " pixels high");
        return false;
    }
    for (const std::string& row : art.rows) {
        if (static_cast<int>(row.size()) * art.cellWidth != art.width) {
            complain(file, 0,
                     "an art row of " + std::to_string(row.size()) + " cells is not " +
                         std::to_string(art.width) + " pixels wide");
            return false;
        }
    }
    return true;
}

// The picture file: width, height, the pixel bytes, and zeros up to the bytes the title
// reads, so that the read never runs short.
std::vector<std::uint8_t> pictureBytes(const TitleArt& art, std::size_t bytesRead) {
    std::vector<std::uint8_t> bytes;
    for (int value : {art.width, art.height}) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    for (int y = 0; y < art.height; ++y) {
        const std::string& row = art.rows[static_cast<std::size_t>(y / art.cellHeight)];
        for (int x = 0; x < art.width; ++x) {
            const bool inked = row[static_cast<std::size_t>(x / art.cellWidth)] == '#';
            bytes.push_back(inked ? static_cast<std::uint8_t>(art.ink) : std::uint8_t{0});
        }
    }
    bytes.resize(bytesRead, 0);
    return bytes;
}

bool buildPicture(const std::string& source, const std::string& target, std::size_t bytesRead) {
    const std::optional<TitleArt> art = readArt(source);
    if (!art || !artFits(source, *art, bytesRead)) {
        return false;
    }
    const std::vector<std::uint8_t> bytes = pictureBytes(*art, bytesRead);
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", target.c_str());
        return false;
    }
    return true;
}

} // namespace

int buildTitlePictures(const Arguments& arguments) {
    if (arguments.size() != 3 && arguments.size() != 4) {
        std::fprintf(stderr, "usage: kajuta_mkdata title SOURCE_DIR OUT/dane1.dat OUT/dane2.dat "
                             "[OUT/dane1en.dat]\n");
        return 2;
    }
    const std::string& sourceDir = arguments[0];
    if (!buildPicture(sourceDir + "/dane1.txt", arguments[1], TitleTextBytes) ||
        !buildPicture(sourceDir + "/dane2.txt", arguments[2], TitleNameBytes)) {
        return 1;
    }
    if (arguments.size() == 4 &&
        !buildPicture(sourceDir + "/dane1en.txt", arguments[3], TitleTextBytes)) {
        return 1;
    }
    return 0;
}

} // namespace kajuta::mkdata
