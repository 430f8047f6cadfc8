/*
 * Draws two picture files in the 256-colour mode and runs a flame over them, frame by frame, until
 * Enter is typed. Heat sits in the low seven bits of a screen byte. Apart from TitleGrey, the
 * palette makes bytes below 128 black and gives bytes from 128 the flame's colours, so the top bit
 * decides whether heat can be seen. Each frame seeds fresh heat, lets flameStep spread it upwards
 * and then moves the clock.
 */
#include "intro/title.h"

#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/translation.h"
#include "screen/vga256.h"

#include <algorithm>
#include <string>

namespace kajuta {

namespace {

constexpr int Mode256Colours = 0x13;
constexpr int TextMode = 3;
constexpr std::size_t PictureHeaderBytes = 4;
// Of every 100 columns, about this many get fresh heat in a frame.
constexpr int SeedChance = 77;

void writeBlack(int entry) {
    writePaletteIndex(static_cast<std::uint8_t>(entry));
    writePaletteData(0);
    writePaletteData(0);
    writePaletteData(0);
}

// Heat below 70 stays black, 70 to 89 is red only, and from 90 green joins in: 90 gives red 30 and
// green 90, 120 gives 120 of both.
void writeFlameColour(int c) {
    int red = 0, green = 0;
    if (c >= 120) {
        red = c;
        green = c;
    } else if (c >= 90) {
        red = c / 3;
        green = c;
    } else if (c >= 70) {
        red = c;
    }
    writePaletteData(static_cast<std::uint8_t>(red));
    writePaletteData(static_cast<std::uint8_t>(green));
    writePaletteData(0);
}

std::uint8_t low7(std::uint8_t value) {
    return static_cast<std::uint8_t>(value & 127);
}

unsigned readWord(const Bytes& bytes, std::size_t offset) {
    return static_cast<unsigned>(bytes[offset] | (bytes[offset + 1] << 8));
}

const char* titleTextFile() {
    if (selectedLanguage() == Language::English && pathExists(EnglishTitleTextFile)) {
        return EnglishTitleTextFile;
    }
    return TitleTextFile;
}

void drawPictureFile(const char* file, std::size_t bytesRead, int x, int y) {
    const Bytes picture = readFileBytes(file, bytesRead);
    drawTitlePicture(x, y, picture);
}

} // namespace

void setTitlePalette() {
    for (int entry = 0; entry < 128; ++entry) {
        writeBlack(entry);
    }
    writePaletteIndex(128);
    for (int c = 0; c < 128; ++c) {
        writeFlameColour(c);
    }
    writeBlack(127);
    // Comes last, because the two loops write all 256 entries and would paint over the grey.
    writePaletteIndex(TitleGrey);
    writePaletteData(60);
    writePaletteData(60);
    writePaletteData(60);
}

void drawTitlePicture(int x, int y, const Bytes& picture) {
    if (picture.size() < PictureHeaderBytes) {
        return;
    }
    const std::int64_t width = readWord(picture, 0);
    const std::int64_t height = readWord(picture, 2);
    const auto available = static_cast<std::int64_t>(picture.size());
    VideoMemory& memory = videoMemory();
    for (std::int64_t row = 0; row < height && width > 0; ++row) {
        const std::int64_t source = static_cast<std::int64_t>(PictureHeaderBytes) + row * width;
        const std::int64_t target = (y + row) * TitleWidth + x;
        // Source and target only grow with the row, so once either is past its end no later row
        // can draw.
        if (source >= available || target >= VideoMemorySize) {
            return;
        }
        // A target before the start of memory loses its first pixels: at -5 the row starts with
        // pixel 5, which lands at offset 0.
        const std::int64_t skipped = std::max<std::int64_t>(0, -target);
        const std::int64_t end = std::min({width, available - source, VideoMemorySize - target});
        for (std::int64_t i = skipped; i < end; ++i) {
            memory[static_cast<std::size_t>(target + i)] =
                picture[static_cast<std::size_t>(source + i)];
        }
    }
}

void seedFlame() {
    for (int x = 0; x < 320; ++x) {
        if (random(100) < SeedChance) {
            putTitlePixel(x, FlameSeedRow, FlameSeedHeat);
        } else {
            putTitlePixel(x, FlameClearRow, 0);
        }
    }
}

void flameStep() {
    VideoMemory& memory = videoMemory();
    // Going forward through memory reads the row below as it was before this step; the other way,
    // heat would climb many rows at once.
    for (std::size_t o = FlameFirstOffset; o < FlameEndOffset; ++o) {
        const std::uint8_t pixel = memory[o];
        const unsigned sum =
            low7(pixel) + low7(memory[o + 319]) + low7(memory[o + 320]) + low7(memory[o + 321]);
        // Rounds to the nearest, a half up, and then cools by one: a sum of 10 gives 2 + 1 - 1 =
        // 2. Four pixels at 127 give 126, so the result fits in seven bits.
        unsigned mean = sum / 4 + ((sum >> 1) & 1);
        if (mean > 0) {
            --mean;
        }
        memory[o] = static_cast<std::uint8_t>(mean | (pixel & PixelMark));
    }
}

void putTitlePixel(int x, int y, std::uint8_t value) {
    if (x < 0 || x >= TitleWidth || y < 0 || y >= TitleHeight) {
        runtimeError(ErrorCode::RangeCheck, "title pixel (" + std::to_string(x) + ", " +
                                                std::to_string(y) + ") is off the screen");
    }
    videoMemory()[videoMemoryIndex(x, y)] = value;
}

void runTitleScreen() {
    setVideoMode(Mode256Colours);
    setTitlePalette();
    drawPictureFile(titleTextFile(), TitleTextBytes, TitleTextX, TitleTextY);
    drawPictureFile(TitleNameFile, TitleNameBytes, TitleNameX, TitleNameY);
    std::uint8_t lastKey = 0;
    while (lastKey != KeyCode::Enter) {
        seedFlame();
        flameStep();
        advanceClock(FlameFrameMicros);
        if (keyPressed()) {
            lastKey = readKey();
        }
    }
    setVideoMode(TextMode);
}

} // namespace kajuta
