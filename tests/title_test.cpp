/*
 * Checks the title screen from its smallest step up to the finished program. The fixture tests run
 * the flame filter, the palette and the picture drawing directly on the platform's shared video
 * memory, most of them against expected bytes worked out here. The game directory tests run the
 * whole title loop and read its length off the platform clock. The program tests start the game as
 * a process and judge it by exit code, output and screenshots, and the last two check the picture
 * files and the tool that builds them. Throughout, a pixel's low seven bits are its heat and 128
 * is its mark, which the filter must keep.
 */
#include "intro/title.h"

#include "platform/clock.h"
#include "platform/random.h"
#include "screen/vga256.h"
#include "test_support.h"

#include <random>
#include <unistd.h>

namespace kajuta::test {
namespace {

std::size_t offsetOf(int x, int y) {
    return videoMemoryIndex(x, y);
}

// A title picture file's bytes: the size words, then the given pixels.
Bytes pictureOf(unsigned width, unsigned height, const Bytes& pixels) {
    Bytes bytes;
    for (unsigned word : {width, height}) {
        // Low byte first: width 240 is written as 240, 0 and 65535 as 255, 255.
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    for (std::uint8_t pixel : pixels) {
        bytes.push_back(pixel);
    }
    return bytes;
}

// Pixel values run 1 to 250 and start again at 1, so none is 0. A pixel drawn in the wrong place
// therefore differs from the cleared memory around it.
Bytes countingPixels(std::size_t count) {
    Bytes pixels(count);
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i] = static_cast<std::uint8_t>(1 + i % 250);
    }
    return pixels;
}

// The flame filter written the plain way: every byte of the band computed from a copy
// of video memory as it was before the step.
void referenceFlameStep(VideoMemory& memory) {
    // Each pixel depends on itself and on three higher offsets, o + 319 to o + 321. The copy keeps
    // the result independent of the order in which the loops write.
    const VideoMemory before = memory;
    // Drops the mark so that only heat enters the sum: 132 counts as 4.
    auto low7 = [&](std::size_t o) { return static_cast<unsigned>(before[o] % 128); };
    for (int y = 100; y <= 150; ++y) {
        for (int x = 0; x < TitleWidth; ++x) {
            // The last pixel of the band is the one the filter leaves alone; the frames test below
            // treats it separately for the same reason.
            if (x == TitleWidth - 1 && y == 150) {
                continue;
            }
            const std::size_t o = offsetOf(x, y);
            // The neighbours are taken by offset, so they wrap at the edges: for x = 0, below - 1
            // is (319, y) in the same row, and for x = 319, below + 1 is (0, y + 2). Row 150 reads
            // row 151, which the filter does not write.
            const std::size_t below = offsetOf(x, y + 1);
            const unsigned sum = low7(o) + low7(below - 1) + low7(below) + low7(below + 1);
            int result = static_cast<int>((sum + 2) / 4); // the mean, halves rounded up
            // Signed, because a mean of 0 would otherwise wrap round when 1 is taken off. A sum of
            // 1 gives 3 / 4 = 0, then -1, which is held at 0.
            result = std::max(0, result - 1);
            memory[o] = static_cast<std::uint8_t>(result + (before[o] >= 128 ? 128 : 0));
        }
    }
}

class TitleTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // VGA mode 0x13 is 320 x 200 with one byte a pixel. It is set after the base class has
        // done its own set-up.
        setVideoMode(0x13);
    }
};

// Runs in a copy of the built game directory, where the title finds its pictures.
class TitleInGameDirTest : public TitleTest {
  protected:
    void SetUp() override {
        TitleTest::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // Kept before the directory changes, since TearDown runs even when an assertion here
        // fails. The working directory belongs to the whole process, so later tests would start in
        // the wrong place without it.
        previousDir_ = cwd;
        ASSERT_EQ(chdir(game_.str().c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(previousDir_.c_str()), 0);
        TitleTest::TearDown();
    }
    // Runs the title with the keys typed before it starts; returns the frames it ran.
    std::uint64_t framesWithKeys(const std::string& typed) {
        // The keys are queued before the clock is read, so the difference covers the title alone.
        // The division gives whole frames.
        typeKeys(keys(typed));
        const std::uint64_t start = clockMicros();
        runTitleScreen();
        return (clockMicros() - start) / FlameFrameMicros;
    }

  private:
    GameDir game_;
    std::string previousDir_;
};

TEST_F(TitleTest, FlameStepEqualsTheCopyBasedFilterOnRandomMemory) {
    for (unsigned seed : {1u, 2u, 3u, 77u}) {
        std::mt19937 generator(seed);
        std::uniform_int_distribution<int> byte(0, 255);
        for (std::uint8_t& value : videoMemory()) {
            value = static_cast<std::uint8_t>(byte(generator));
        }
        VideoMemory expected = videoMemory();
        // Both memories carry their own result into the next step, and the whole of video memory
        // is compared, so a write outside rows 100 to 150 fails as well.
        for (int step = 0; step < 3; ++step) {
            referenceFlameStep(expected);
            flameStep();
            ASSERT_EQ(videoMemory(), expected) << "seed " << seed << ", step " << step;
        }
    }
}

TEST_F(TitleTest, FlameStepRoundsTheMeanUpFadesAndKeepsTheMark) {
    const struct {
        std::uint8_t pixel, belowLeft, below, belowRight, expected;
    } cases[] = {
        {0, 0, 0, 0, 0},           // no heat stays no heat
        {1, 0, 0, 0, 0},           // mean 0.25 rounds to 0
        {2, 0, 0, 0, 0},           // mean 0.5 rounds up to 1, less 1
        {3, 3, 0, 0, 1},           // mean 1.5 rounds up to 2, less 1
        {0, 5, 5, 5, 3},           // mean 3.75 rounds to 4, less 1
        {132, 4, 4, 4, 131},       // marked: the mark stays
        {128, 0, 0, 0, 128},       // marked and cold
        {255, 255, 255, 255, 254}, // the hottest marked pixel never becomes 255
        {127, 127, 127, 127, 126}, {0, 130, 130, 130, 1}, // the marks below do not count as heat
    };
    for (const auto& c : cases) {
        VideoMemory& memory = videoMemory();
        memory.fill(0);
        // A spot away from the edges, where the three pixels below are (9, 121) to (11, 121). Only
        // the upper pixel is checked, as the step also works on the row below.
        const std::size_t o = offsetOf(10, 120);
        memory[o] = c.pixel;
        memory[o + 319] = c.belowLeft;
        memory[o + 320] = c.below;
        memory[o + 321] = c.belowRight;
        flameStep();
        EXPECT_EQ(memory[o], c.expected) << int(c.pixel) << " " << int(c.belowLeft) << " "
                                         << int(c.below) << " " << int(c.belowRight);
    }
}

TEST_F(TitleTest, PaletteShowsOnlyMarkedHeatAndTheGrey) {
    // Fills the palette with a value that no expected entry contains, so an entry that
    // setTitlePalette fails to write shows up, the black ones included.
    for (int i = 0; i < 256; ++i) {
        writePaletteIndex(static_cast<std::uint8_t>(i));
        for (int c = 0; c < 3; ++c) {
            writePaletteData(33);
        }
    }
    setTitlePalette();
    for (int i = 0; i <= 197; ++i) {
        EXPECT_EQ(paletteEntry(i), (PaletteEntry{0, 0, 0})) << "entry " << i;
    }
    // The first and last entry of each colour run, then the grey. Entry 198 is heat 70 with the
    // mark, so marked heat up to 69 is black just like all unmarked heat.
    const struct {
        int entry;
        PaletteEntry shown;
    } colours[] = {
        {198, {6, 0, 0}},   {217, {25, 0, 0}},  {218, {30, 26, 0}},  {247, {39, 55, 0}},
        {248, {56, 56, 0}}, {254, {62, 62, 0}}, {255, {60, 60, 60}},
    };
    for (const auto& colour : colours) {
        EXPECT_EQ(paletteEntry(colour.entry), colour.shown) << "entry " << colour.entry;
    }
}

TEST_F(TitleTest, PicturesAreCopiedRowByRowWithinTheBytesAndTheScreen) {
    const struct {
        const char* name;
        int x, y;
        unsigned width, height;
        std::size_t pixelsGiven;
    } cases[] = {
        {"plain", 10, 20, 7, 3, 21},
        {"row past column 319 goes on in the next row", 315, 5, 10, 3, 30},
        {"fewer bytes than the size words say", 0, 0, 10, 10, 25},
        {"bytes beyond width x height are ignored", 50, 50, 4, 2, 20},
        {"rows below the screen are not drawn", 100, 198, 8, 5, 40},
        {"the last row runs out at the end of video memory", 300, 199, 40, 2, 80},
        {"huge size words, few bytes", 0, 100, 65535, 65535, 500},
        {"width 0 draws nothing", 0, 0, 0, 5, 20},
        {"height 0 draws nothing", 0, 0, 5, 0, 20},
    };
    for (const auto& c : cases) {
        videoMemory().fill(0);
        const PaletteEntry paletteBefore = paletteEntry(0);
        const Bytes pixels = countingPixels(c.pixelsGiven);
        VideoMemory expected{};
        const std::size_t drawn =
            std::min<std::size_t>(pixels.size(), static_cast<std::size_t>(c.width) * c.height);
        for (std::size_t i = 0; i < drawn; ++i) {
            // One running offset, so a long row flows into the next: from (315, 5) with width 10,
            // pixel 5 lands on 5 * 320 + 320 = 1920, which is (0, 6). From (300, 199), pixel 20
            // would land on 64000, one past the end, and is dropped.
            const std::size_t target = (c.y + i / c.width) * TitleWidth + c.x + i % c.width;
            if (target < expected.size()) {
                expected[target] = pixels[i];
            }
        }
        drawTitlePicture(c.x, c.y, pictureOf(c.width, c.height, pixels));
        EXPECT_EQ(videoMemory(), expected) << c.name;
        EXPECT_EQ(paletteEntry(0), paletteBefore) << c.name;
    }
    videoMemory().fill(0);
    // Three bytes cannot hold the two size words, which take four.
    drawTitlePicture(0, 0, {7, 0, 1});
    EXPECT_EQ(videoMemory(), VideoMemory{}) << "no header, nothing drawn";
}

TEST_F(TitleTest, WrappedRowLandsAtTheStartOfTheNextRow) {
    drawTitlePicture(318, 10, pictureOf(4, 1, {11, 12, 13, 14}));
    EXPECT_EQ(videoMemory()[offsetOf(318, 10)], 11);
    EXPECT_EQ(videoMemory()[offsetOf(319, 10)], 12);
    EXPECT_EQ(videoMemory()[offsetOf(0, 11)], 13);
    EXPECT_EQ(videoMemory()[offsetOf(1, 11)], 14);
}

TEST_F(TitleTest, PixelOffTheScreenIsARangeError) {
    putTitlePixel(319, 199, 9);
    EXPECT_EQ(videoMemory()[VideoMemorySize - 1], 9);
    // The check must be on the coordinates and not on the offset: (320, 0) and (-1, 5) would give
    // offsets 320 and 1599, both inside video memory. Pictures, in contrast, may run over the
    // right edge.
    for (const auto& [x, y] : {std::pair{320, 0}, {0, 200}, {-1, 5}, {5, -1}}) {
        try {
            putTitlePixel(x, y, 1);
            ADD_FAILURE() << x << ", " << y;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), ErrorCode::RangeCheck);
        }
    }
}

// Frames over the real pictures plus a test pattern: what may and may not change.
TEST_F(TitleTest, FramesChangeOnlyTheBandAndTheSeededRows) {
    {
        // This fixture stays in the directory it started in, so the test enters the game directory
        // just long enough to read the two pictures.
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(chdir(KAJUTA_GAME_DIR), 0);
        drawTitlePicture(TitleTextX, TitleTextY, readFileBytes(TitleTextFile, TitleTextBytes));
        drawTitlePicture(TitleNameX, TitleNameY, readFileBytes(TitleNameFile, TitleNameBytes));
        ASSERT_EQ(chdir(cwd), 0);
    }
    VideoMemory& memory = videoMemory();
    // Marked and unmarked pixels everywhere, greys outside the band.
    for (int x = 0; x < TitleWidth; x += 7) {
        for (int y : {0, 50, 99, 105, 149, 151, 170, 198}) {
            // Even rows get 200, a visible flame entry, and odd rows get 255, the grey. Rows 105
            // and 149 lie in the band, so their greys must turn into flame.
            memory[offsetOf(x, y)] = static_cast<std::uint8_t>(y % 2 == 0 ? 200 : 255);
        }
        memory[offsetOf(x, 110)] = 100; // unmarked heat in the band
        memory[offsetOf(x, 150)] = 140;
        memory[offsetOf(x, 199)] = 180;
    }
    // The corner pixel that the filter skips gets a value of its own, so that a change to it can
    // be noticed.
    memory[offsetOf(319, 150)] = 201;
    const VideoMemory drawn = memory;

    for (int frame = 0; frame < 300; ++frame) {
        const VideoMemory before = memory;
        seedFlame();
        flameStep();
        for (int y = 0; y < TitleHeight; ++y) {
            for (int x = 0; x < TitleWidth; ++x) {
                const std::size_t o = offsetOf(x, y);
                const bool band = y >= 100 && y <= 150;
                if (!band && y != 199) {
                    // Compared with the picture as first drawn and not with the previous frame, so
                    // even a slow drift over the 300 frames is caught.
                    ASSERT_EQ(memory[o], drawn[o]) << x << ", " << y << " frame " << frame;
                }
                if (y == 199) {
                    // The filter stops at row 150, so a change down here comes from seedFlame,
                    // which may clear a pixel but not light it.
                    ASSERT_TRUE(memory[o] == before[o] || memory[o] == 0)
                        << x << " frame " << frame;
                }
                // The filter keeps marks, but seeding may overwrite them in rows 150 and 199, so
                // those two are left out.
                if (drawn[o] >= 128 && y != 150 && y != 199) {
                    ASSERT_GE(memory[o], 128) << x << ", " << y << " lost its mark";
                }
                if (band && !(x == 319 && y == 150)) {
                    // The hottest result of a step is 127 - 1 + 128 = 254, so the flame cannot
                    // reach the grey entry 255. The skipped corner is exempt.
                    ASSERT_NE(memory[o], 255) << x << ", " << y << " frame " << frame;
                }
            }
        }
        const std::uint8_t corner = memory[offsetOf(319, 150)];
        // The filter does not touch the corner, so it either keeps its value or has just been
        // seeded.
        ASSERT_TRUE(corner == before[offsetOf(319, 150)] || corner == FlameSeedHeat)
            << "frame " << frame;
    }
    for (int x = 0; x < TitleWidth; x += 7) {
        EXPECT_LT(memory[offsetOf(x, 110)], 128) << "an unmarked pixel of the band stays unmarked";
        EXPECT_NE(memory[offsetOf(x, 110)], 100) << "and the flame writes over it";
        EXPECT_GE(memory[offsetOf(x, 105)], 128) << "a marked grey in the band turns into flame";
    }
    int hotMarked = 0;
    for (std::size_t o = offsetOf(0, 130); o < offsetOf(0, 148); ++o) {
        // 128 + 70 = 198 is the first palette entry that is not black, so this counts the flame a
        // player can see.
        hotMarked += memory[o] >= 128 + 70 ? 1 : 0;
    }
    EXPECT_GT(hotMarked, 500) << "the name's letters carry visible flame";
}

TEST_F(TitleInGameDirTest, EnterEndsTheTitleAfterTheFrameItIsReadIn) {
    const struct {
        const char* typed;
        std::uint64_t frames;
    } cases[] = {
        {"Enter", 1},
        {"x Esc Space Enter", 4},
        {"Up Enter", 3}, // an extended key takes two frames: 0, then its scan code
        {"F10 Down Enter x", 5},
    };
    for (const auto& c : cases) {
        // The case before leaves the platform in text mode, with its clock advanced, so each case
        // starts afresh.
        resetPlatform();
        EXPECT_EQ(framesWithKeys(c.typed), c.frames) << c.typed;
        EXPECT_EQ(currentVideoMode(), VideoMode::Text) << c.typed;
    }
    // Looks at what the last case left behind: its x follows Enter. That case must stay last in
    // the table.
    EXPECT_TRUE(keyPressed()) << "keys after Enter stay for the menu";
    EXPECT_EQ(readKey(), 'x');
}

TEST_F(TitleInGameDirTest, FlameRunsSeventyFramesASecondUntilAScriptedEnter) {
    setScriptedKeys({ScriptKey{1000000, KeyPress{KeyCode::Enter, 0}}}, 100000);
    // The check below reads the clock itself and not a difference, so it relies on the clock
    // standing at 0 here.
    runTitleScreen();
    // The Enter due at 1 s becomes visible in the first frame that reaches 1 s.
    EXPECT_EQ(clockMicros(), 71 * FlameFrameMicros);
}

// End to end through the program.

TEST(TitleProgramTest, MissingOrShortPictureStopsTheProgramNamingTheFile) {
    // The title needs the full length it asks for, not just the picture: 4 + 240 * 28 = 6724 bytes
    // hold all of dane2.dat's pixels, yet 6747 must still fail. A missing file gives error 2, a
    // short one error 100.
    const struct {
        const char* file;
        std::size_t keep; // bytes left in the file; npos removes it
        const char* error;
    } cases[] = {
        {"dane1.dat", std::string::npos, "Runtime error 2"},
        {"dane2.dat", std::string::npos, "Runtime error 2"},
        {"dane1.dat", 521, "Runtime error 100"},
        {"dane2.dat", 6747, "Runtime error 100"},
        {"dane2.dat", 0, "Runtime error 100"},
    };
    for (const auto& c : cases) {
        // A new game directory for each case, so that the damage done to one picture does not
        // carry over to the next.
        GameDir game;
        const fs::path file = game.path() / "DANE" / c.file;
        if (c.keep == std::string::npos) {
            fs::remove(file);
        } else {
            fs::resize_file(file, c.keep);
        }
        const RunResult run = runProgram(game.path(), ToMenu, "--screenshot stop.png");
        EXPECT_EQ(run.exitCode, 1) << c.file << "\n" << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.file), std::string::npos) << run.output;
        EXPECT_EQ(readPng(game.path() / "stop.png").width, TitleWidth)
            << "stopped in the title mode";
    }
}

TEST(TitleProgramTest, TitleIsTheSameFrameForFrameAndLightsOnlyThePictures) {
    GameDir game;
    const fs::path& dir = game.path();
    runProgram(dir, "# no keys: the title runs until the linger ends\n",
               "--linger 1500 --screenshot a.png");
    // An empty script types nothing, just like the comment line above, so the two runs must match
    // pixel for pixel. The third differs only in running longer.
    runProgram(dir, "", "--linger 1500 --screenshot b.png");
    runProgram(dir, "", "--linger 1600 --screenshot c.png");
    const ScreenImage a = readPng(dir / "a.png");
    ASSERT_EQ(a.width, TitleWidth);
    ASSERT_EQ(a.height, TitleHeight);
    EXPECT_EQ(a.rgb, readPng(dir / "b.png").rgb);
    EXPECT_NE(a.rgb, readPng(dir / "c.png").rgb) << "the flame moves";

    const Bytes line = readBytes(dir / "DANE" / "dane1.dat");
    const Bytes name = readBytes(dir / "DANE" / "dane2.dat");
    // The picture's byte at a screen position, or 0 outside the picture. The pixels follow the
    // four size bytes row by row: in the name, 240 wide, the third pixel of the second row is byte
    // 4 + 240 + 2 = 246.
    auto pictureByte = [](const Bytes& picture, int left, int top, int x, int y) -> int {
        const int width = picture[0] | picture[1] << 8;
        const int height = picture[2] | picture[3] << 8;
        if (x < left || x >= left + width || y < top || y >= top + height) {
            return 0;
        }
        return picture[4 + static_cast<std::size_t>(y - top) * width + (x - left)];
    };
    int lit = 0;
    for (int y = 0; y < TitleHeight; ++y) {
        for (int x = 0; x < TitleWidth; ++x) {
            // The offset counts pixels, and the screenshot holds three bytes for each.
            const std::size_t o = offsetOf(x, y) * 3;
            const std::array<int, 3> rgb = {a.rgb[o], a.rgb[o + 1], a.rgb[o + 2]};
            const bool grey = pictureByte(line, TitleTextX, TitleTextY, x, y) == TitleGrey;
            const bool marked = pictureByte(name, TitleNameX, TitleNameY, x, y) >= PixelMark;
            if (grey) {
                // The grey entry is 60 on the palette's scale of 0 to 63, and 60 * 255 / 63 is 242
                // in whole numbers.
                EXPECT_EQ(rgb, (std::array<int, 3>{242, 242, 242})) << x << ", " << y;
            } else if (!marked) {
                // Heat also spreads to pixels around the letters, but without the mark it must
                // stay black.
                ASSERT_EQ(rgb, (std::array<int, 3>{0, 0, 0})) << x << ", " << y;
            } else if (rgb[0] > 0) {
                // Marked pixels are counted and not asserted one by one, since those with heat
                // below 70 are black. Red is enough to tell, as the visible flame colours checked
                // above all contain it.
                ++lit;
            }
        }
    }
    EXPECT_GT(lit, 1500) << "the flame fills the name";
}

TEST(TitleProgramTest, EnterLeavesTheTitleForTheMenu) {
    GameDir game;
    const RunResult run = runProgram(game.path(), "@700 Enter\n", "--screenshot menu.png");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const ScreenImage menu = readPng(game.path() / "menu.png");
    EXPECT_EQ(menu.width, ScreenWidth);
    EXPECT_EQ(colourAt(menu, 6, 11), 15) << "the bar on Start";
}

// The title pictures as the build makes them.
TEST(TitlePicturesTest, BuiltPicturesFitTheBytesReadAndCarryTheirInk) {
    const struct {
        const char* file;
        std::size_t bytesRead;
        int width, height;
        int ink;
    } pictures[] = {
        {"dane1.dat", TitleTextBytes, 74, 7, TitleGrey},
        {"dane2.dat", TitleNameBytes, 240, 28, PixelMark},
    };
    for (const auto& p : pictures) {
        const Bytes bytes = readBytes(fs::path(KAJUTA_GAME_DIR) / "DANE" / p.file);
        // Fatal, because the lines below index the header bytes.
        ASSERT_EQ(bytes.size(), p.bytesRead) << p.file;
        EXPECT_EQ(bytes[0] | bytes[1] << 8, p.width) << p.file;
        EXPECT_EQ(bytes[2] | bytes[3] << 8, p.height) << p.file;
        // End of the pixels proper: 4 + 74 * 7 = 522 for the text and 4 + 240 * 28 = 6724 for the
        // name. Bytes from here to the end of the file are padding.
        const std::size_t end = 4 + static_cast<std::size_t>(p.width * p.height);
        int inked = 0;
        for (std::size_t i = 4; i < bytes.size(); ++i) {
            if (bytes[i] == 0) {
                continue;
            }
            EXPECT_LT(i, end) << p.file << ": padding must be zero";
            EXPECT_EQ(bytes[i], p.ink) << p.file << " byte " << i;
            ++inked;
        }
        // At least a sixth of the area must be inked, more than 86 pixels of the text and 1120 of
        // the name, so an almost empty picture fails.
        EXPECT_GT(inked, p.width * p.height / 6) << p.file;
    }
}

TEST(TitlePicturesTest, ToolRefusesArtThatDoesNotFit) {
    const std::string tool = std::string(KAJUTA_BUILD_DIR) + "/kajuta_mkdata";
    // Each art character covers a cell 2 pixels wide and 1 high, so two characters fill a row of 4
    // pixels.
    const std::string good = "size 4 2\nink 255\ncell 2 1\n#.\n.#\n";
    const struct {
        const char* name;
        std::string line;
        // The art for dane2.txt; line is the art for dane1.txt.
        std::string name2;
        int exitCode;
    } cases[] = {
        {"name without its art", good, "size 240 28\nink 128\n", 1},
        {"name too big", good, "size 241 28\nink 128\n", 1},
        {"row of the wrong width", "size 4 2\nink 255\ncell 2 1\n#.\n.#.\n", good, 1},
        {"too few rows", "size 4 2\nink 255\ncell 2 1\n#.\n", good, 1},
        {"no ink", "size 4 2\ncell 2 1\n#.\n.#\n", good, 1},
        {"unknown setting", "size 4 2\nink 255\nzoom 3\n#.\n.#\n", good, 1},
        {"small pictures", good, good, 0},
    };
    for (const auto& c : cases) {
        TempDir dir("mkdata-title");
        writeText(dir.path() / "dane1.txt", c.line);
        writeText(dir.path() / "dane2.txt", c.name2);
        // The quotes keep a path with spaces together as one argument. The tool's error messages
        // are discarded, as only the exit code is checked.
        const std::string command = "'" + tool + "' title '" + dir.str() + "' '" + dir.str() +
                                    "/d1.dat' '" + dir.str() + "/d2.dat' 2>/dev/null";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. A shell that did not exit normally
        // counts as -1, which matches neither expected code.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode) << c.name;
        if (c.exitCode == 0) {
            // The size words 4 and 2, then the rows \"#.\" and \".#\" with each character doubled.
            // The tool fills the rest with zeros up to the length the title reads, so small art
            // still gives a full-length file.
            Bytes expected = {4, 0, 2, 0, 255, 255, 0, 0, 0, 0, 255, 255};
            expected.resize(TitleTextBytes, 0);
            EXPECT_EQ(readBytes(dir.path() / "d1.dat"), expected);
            EXPECT_EQ(readBytes(dir.path() / "d2.dat").size(), TitleNameBytes);
        }
    }
}

} // namespace
} // namespace kajuta::test
