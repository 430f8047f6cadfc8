// Drawing a title picture of any content at the title's places or anywhere: exactly the bytes
// the file gives for the screen are copied, row after row, and nothing outside the screen or
// the file is touched. The first input byte picks the place: 0 and 1 read the input as
// "DANE\dane1.dat" or "DANE\dane2.dat" the way the title does; any other value takes x and y
// from the next four bytes (16-bit signed) and the picture from the rest.
#include "fuzz_support.h"
#include "intro/title.h"
#include "platform/failure.h"
#include "platform/session.h"
#include "screen/vga256.h"

#include <algorithm>

using namespace kajuta;
using namespace kajuta::fuzz;

namespace {

constexpr std::int64_t HeaderBytes = 4;

VideoMemory pattern;

// The title picture drawing written out plainly: byte i of row r goes to screen byte
// (y + r) * 320 + x + i when the file holds it and the screen has it.
void drawReference(VideoMemory& screen, std::int64_t x, std::int64_t y, const Bytes& picture) {
    if (picture.size() < HeaderBytes) {
        return;
    }
    const std::int64_t width = picture[0] | (picture[1] << 8);
    const std::int64_t height = picture[2] | (picture[3] << 8);
    const auto size = static_cast<std::int64_t>(picture.size());
    for (std::int64_t row = 0; row < height && width > 0; ++row) {
        const std::int64_t rowStart = HeaderBytes + row * width;
        if (rowStart >= size) {
            return;
        }
        for (std::int64_t i = 0; i < width && rowStart + i < size; ++i) {
            const std::int64_t target = (y + row) * TitleWidth + x + i;
            if (target >= 0 && target < VideoMemorySize) {
                screen[static_cast<std::size_t>(target)] =
                    picture[static_cast<std::size_t>(rowStart + i)];
            }
        }
    }
}

struct Placement {
    int x = 0;
    int y = 0;
    Bytes picture;
    bool readable = true; // false: the file is shorter than the title reads
};

Placement placementFor(const std::uint8_t* data, std::size_t size) {
    Placement placement;
    if (data[0] <= 1) {
        const bool name = data[0] == 1;
        const char* file = name ? TitleNameFile : TitleTextFile;
        const std::size_t bytesRead = name ? TitleNameBytes : TitleTextBytes;
        putFile(name ? "DANE/dane2.dat" : "DANE/dane1.dat", data + 1, size - 1);
        placement.x = name ? TitleNameX : TitleTextX;
        placement.y = name ? TitleNameY : TitleTextY;
        try {
            placement.picture = readFileBytes(file, bytesRead);
        } catch (const RuntimeError& error) {
            check(size - 1 < bytesRead, "a title picture file of its length or more is read");
            check(error.code() == ErrorCode::ReadPastEnd, "a short title picture is read past");
            placement.readable = false;
        }
        return placement;
    }
    if (size < 5) {
        placement.readable = false;
        return placement;
    }
    placement.x = static_cast<std::int16_t>(data[1] | (data[2] << 8));
    placement.y = static_cast<std::int16_t>(data[3] | (data[4] << 8));
    placement.picture.assign(data + 5, data + size);
    return placement;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterGameDirectory("title");
    resetPlatform();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        pattern[i] = static_cast<std::uint8_t>((i * 131 + i / 320) & 0xFF);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Placement placement = placementFor(data, size);
    VideoMemory& screen = videoMemory();
    screen = pattern;
    if (!placement.readable) {
        return 0;
    }
    drawTitlePicture(placement.x, placement.y, placement.picture);
    VideoMemory expected = pattern;
    drawReference(expected, placement.x, placement.y, placement.picture);
    check(screen == expected, "the picture's bytes, and only they, reach the screen");
    return 0;
}
