/*
 * Reads pictures written as text into a list ordered by picture number, and turns pixels into a
 * PictureBlock by way of the screen. parsePictureText drops blank lines and comments, then takes a
 * header and PictureSide rows for one picture after another. It stops at the first error, and the
 * list is filled only once every picture has been found.
 */
#include "files/picture_text.h"

#include <charconv>
#include <sstream>

namespace kajuta {

namespace {

// The number counts every line of the source, skipped ones included, so that error texts point at
// the line the writer sees.
struct SourceLine {
    int number = 0;
    std::string text;
};

std::vector<SourceLine> meaningfulLines(std::string_view text) {
    std::vector<SourceLine> lines;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Carriage returns go too, so files with Windows line ends read the same. Leading spaces
        // stay: an indented "#" does not start a comment, and an indented row has the wrong
        // length.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        lines.push_back({number, line});
    }
    return lines;
}

std::string at(const SourceLine& line, const std::string& what) {
    return "line " + std::to_string(line.number) + ": " + what;
}

// Only lower-case letters count: "b" gives 11, "B" gives nothing.
std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

// "picture N Name": the number, or an error.
std::optional<std::string> readHeader(const SourceLine& line, TextPicture& picture) {
    const std::string keyword = "picture ";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    if (line.text.rfind(keyword, 0) != 0) {
        return at(line, "expected \"picture N Name\"");
    }
    const char* begin = line.text.data() + keyword.size();
    const char* end = line.text.data() + line.text.size();
    // Parsing stops at the first character that is not part of the number. In "picture 12 Wall"
    // next points at the space after 12, and the name is "Wall". A number too large for the type
    // sets status and is refused with the range error.
    auto [next, status] = std::from_chars(begin, end, picture.number);
    if (status != std::errc() || picture.number < 1 || picture.number > PictureCount) {
        return at(line, "the picture number must be 1.." + std::to_string(PictureCount));
    }
    // The test against end has to come first, because next may not be read there.
    if (next == end || *next != ' ' || next + 1 == end) {
        return at(line, "the picture needs a name after its number");
    }
    picture.name = std::string(next + 1, end);
    return std::nullopt;
}

std::optional<std::string> readRow(const SourceLine& line, int row, TextPicture& picture) {
    // With the length settled here, the indexing below stays inside the line and the pixel row.
    if (line.text.size() != PictureSide) {
        return at(line, "a row holds " + std::to_string(PictureSide) + " hex digits, this one " +
                            std::to_string(line.text.size()) + " characters");
    }
    for (int column = 0; column < PictureSide; ++column) {
        const std::optional<int> colour = hexDigit(line.text[static_cast<std::size_t>(column)]);
        if (!colour) {
            return at(line, "\"" + std::string(1, line.text[static_cast<std::size_t>(column)]) +
                                "\" is not a colour 0..f");
        }
        picture.pixels[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
            static_cast<std::uint8_t>(*colour);
    }
    return std::nullopt;
}

} // namespace

PictureTextResult parsePictureText(std::string_view text) {
    PictureTextResult result;
    // Indexed by picture number, with slot 0 unused; a filled slot also marks a number that was
    // already read.
    std::vector<std::optional<TextPicture>> found(PictureCount + 1);
    const std::vector<SourceLine> lines = meaningfulLines(text);
    std::size_t index = 0;
    while (index < lines.size()) {
        TextPicture picture;
        const SourceLine& header = lines[index++];
        if (auto error = readHeader(header, picture)) {
            result.error = error;
            return result;
        }
        if (found[static_cast<std::size_t>(picture.number)]) {
            result.error = at(header, "picture " + std::to_string(picture.number) + " again");
            return result;
        }
        for (int row = 0; row < PictureSide; ++row) {
            // Catches a picture cut short by the end of the text. One cut short by the next header
            // fails in readRow instead, since that header is taken for a row and "p" is no hex
            // digit.
            if (index == lines.size()) {
                result.error = at(header, "picture " + std::to_string(picture.number) +
                                              " has only " + std::to_string(row) + " rows");
                return result;
            }
            if (auto error = readRow(lines[index++], row, picture)) {
                result.error = error;
                return result;
            }
        }
        found[static_cast<std::size_t>(picture.number)] = picture;
    }
    // Checked before anything is added to the result, so picture N always lands at index N - 1.
    for (int number = 1; number <= PictureCount; ++number) {
        if (!found[static_cast<std::size_t>(number)]) {
            result.error = "picture " + std::to_string(number) + " is missing";
            return result;
        }
    }
    for (int number = 1; number <= PictureCount; ++number) {
        result.pictures.push_back(*found[static_cast<std::size_t>(number)]);
    }
    return result;
}

// Draws the pixels over the top left corner of the screen and grabs them from there, so graphics
// must be ready for use and whatever was in that square is overwritten. The viewport found at the
// start is set again at the end.
PictureBlock pictureBlockFromPixels(const PicturePixels& pixels) {
    const Viewport found = getViewport();
    setWholeScreenViewport();
    for (int row = 0; row < PictureSide; ++row) {
        for (int column = 0; column < PictureSide; ++column) {
            putPixel(column, row,
                     pixels[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
        }
    }
    PictureBlock block;
    // The corners are inclusive, hence PictureSide - 1.
    grabPicture(0, 0, PictureSide - 1, PictureSide - 1, block);
    setViewport(found.x1, found.y1, found.x2, found.y2);
    return block;
}

} // namespace kajuta
