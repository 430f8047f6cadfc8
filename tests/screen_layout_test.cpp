/*
 * Checks what the screen routines draw, pixel by pixel in the framebuffer: the wall frame and
 * outline, the status panel, the cleared board, the spiral wipe and the menu screen. Expected
 * pictures are mostly built from simpler drawing calls, such as one text alone on black, and
 * compared over a rectangle. The drawing routines share one viewport, colour and text style, and
 * most tests end by checking that these are back in their standing state. The wipe tests also use
 * the simulated clock, and the last two tests run the whole program for a screenshot.
 */
#include "files/pictures.h"
#include "game/board_drawing.h"
#include "game/menu.h"
#include "game/screen_layout.h"
#include "model/cabin.h"
#include "platform/clock.h"

#include "test_support.h"

#include <cstdlib>
#include <set>

namespace kajuta::test {
namespace {

// Both corners belong to the rectangle, so the width is x2 - x1 + 1.
struct Rectangle {
    int x1, y1, x2, y2;
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

const Rectangle WholeScreen{0, 0, 639, 479};
// One pixel inside the outline at the left, right and bottom, and just below the wall frame, which
// ends at y 319.
const Rectangle StatusPanel{1, 320, 638, 478};
// 440 by 280 pixels, which is 22 columns and 14 rows of 20-pixel cells, with cell (1, 1) at the
// top left.
const Rectangle Board{180, 20, 619, 299};

bool sameIn(const Framebuffer& a, const Framebuffer& b, const Rectangle& area) {
    for (int y = area.y1; y <= area.y2; ++y) {
        for (int x = area.x1; x <= area.x2; ++x) {
            const std::size_t i = framebufferIndex(x, y);
            if (a[i] != b[i]) {
                return false;
            }
        }
    }
    return true;
}

// The screen that a text alone gives, drawn in the standing style on a black screen.
Framebuffer textAlone(int x, int y, const std::string& text) {
    // The screen is put back afterwards, so a test may call this between its own drawing steps.
    // The text takes the current drawing colour, while the text style is left at the standing one.
    const Framebuffer saved = framebuffer();
    clearScreen();
    setTextStyle(1, 0, 3);
    drawText(x, y, text);
    const Framebuffer alone = framebuffer();
    clearScreen();
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // The index runs row by row: 1283 is column 3 of row 2 on a screen 640 wide.
        putPixel(static_cast<int>(i % ScreenWidth), static_cast<int>(i / ScreenWidth), saved[i]);
    }
    return alone;
}

// Tests fill the screen with a colour other than 0 first, since clearing a black screen would
// prove nothing.
void fillScreen(int colour) {
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            putPixel(x, y, colour);
        }
    }
}

// The viewport, colour and text style that every routine leaves behind.
void expectStandingState() {
    // A routine that left another viewport, colour or font behind would change what the next one
    // draws.
    EXPECT_EQ(getViewport(), Viewport{});
    EXPECT_EQ(getColor(), 15);
    const TextSettings text = getTextSettings();
    EXPECT_EQ(text.font, 1);
    EXPECT_EQ(text.size, 3);
    EXPECT_EQ(text.horizontal, HorizontalAlign::Left);
    EXPECT_EQ(text.vertical, VerticalAlign::Top);
}

class ScreenLayoutTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The routines expect this style to be set already, and expectStandingState compares with
        // it.
        setTextStyle(1, 0, 3);
    }
};

TEST_F(ScreenLayoutTest, WallFrameLaysSeventySixWallsOnTheRingAroundTheBoard) {
    // The corners are counted in 20-pixel cells of the screen: column 8 starts at x 160 and column
    // 31 ends at 639. Frame column 8 is therefore column 0 of the loops below.
    drawWallFrame(testPictures(), 8, 0, 31, 15);
    int walls = 0;
    for (int column = 0; column <= 23; ++column) {
        for (int row = 0; row <= 15; ++row) {
            // Two rows of 24 and two columns of 14 between them make the 76 walls.
            const bool ring = column == 0 || column == 23 || row == 0 || row == 15;
            if (ring) {
                EXPECT_TRUE(cellShows(column, row, Picture::Wall)) << column << ", " << row;
                walls += cellShows(column, row, Picture::Wall) ? 1 : 0;
            } else {
                EXPECT_TRUE(cellShows(column, row, Picture::Blank)) << column << ", " << row;
            }
        }
    }
    EXPECT_EQ(walls, 76);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // Left of x 160 and below y 319 the frame must not have touched the black screen.
            if (x < 160 || y >= 320) {
                ASSERT_EQ(getPixel(x, y), 0) << x << ", " << y;
            }
        }
    }
    expectStandingState();
}

TEST_F(ScreenLayoutTest, ScreenFrameIsTheOutlineAndTheWallFrame) {
    drawScreenFrame(testPictures());
    const Framebuffer screen = framebuffer();
    // Draws the same picture again from its two parts. The outline has to come first, because the
    // wall frame covers part of its top and right sides.
    clearScreen();
    drawRectangle(0, 0, 639, 479);
    drawWallFrame(testPictures(), 8, 0, 31, 15);
    EXPECT_EQ(framebuffer(), screen);
    EXPECT_NE(getPixel(639, 0), 15) << "the wall frame lies over the outline's top right";
    EXPECT_EQ(getPixel(0, 240), 15);
    EXPECT_EQ(getPixel(639, 479), 15);
    EXPECT_EQ(getPixel(320, 479), 15);
    EXPECT_EQ(getPixel(1, 478), 0);
}

TEST_F(ScreenLayoutTest, StatusLabelsClearThePanelAndLayTheFullTimeBar) {
    // Colour 9 stands for pixels not touched, so cleared ones (0), drawn ones (15) and untouched
    // ones can be told apart.
    fillScreen(9);
    drawStatusLabels();
    expectStandingState();
    for (int y = StatusPanel.y1; y <= StatusPanel.y2; ++y) {
        for (int x = StatusPanel.x1; x <= StatusPanel.x2; ++x) {
            // The full bar covers 301 columns, 280 to 580, and 16 rows.
            const bool bar = x >= 280 && x <= 580 && y >= 400 && y <= 415;
            if (bar) {
                // The remaining pixels of the panel may hold label text and are not checked here;
                // those above the bar are compared with the expected labels further down.
                ASSERT_EQ(getPixel(x, y), 15) << "time bar " << x << ", " << y;
            } else if (y > 420 || x < 150) {
                ASSERT_EQ(getPixel(x, y), 0) << "cleared " << x << ", " << y;
            }
        }
    }
    // One point just beyond each of the four sides.
    for (const auto& [x, y] : {std::pair{0, 400}, {639, 400}, {300, 319}, {300, 479}}) {
        EXPECT_EQ(getPixel(x, y), 9) << "outside the panel " << x << ", " << y;
    }
    const Framebuffer labels = framebuffer();
    const Framebuffer expected = [] {
        Framebuffer texts = textAlone(161, 330, "KAJUTA :");
        for (const auto& [x, y, text] :
             {std::tuple{461, 330, "ZYCIA :"}, {161, 360, "FIOLKI :"}, {161, 390, "CZAS :"}}) {
            const Framebuffer one = textAlone(x, y, text);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                // Each text comes on its own black screen, so the pictures are merged with |: 0 |
                // 15 stays 15, where plain copying would let the black of one text wipe out
                // another.
                texts[i] = texts[i] | one[i];
            }
        }
        return texts;
    }();
    // Stops at row 399, as the time bar starts at 400 and is not in the expected picture.
    EXPECT_TRUE(sameIn(labels, expected, Rectangle{1, 320, 638, 399}));
}

TEST_F(ScreenLayoutTest, ShorterValuesLeaveNoTraceOfLongerOnes) {
    const auto show = [](std::int16_t cabin, std::uint8_t lives, std::uint8_t collected,
                         std::uint16_t inCabin) {
        // The time left keeps its default, the full bar, so only the numbers can differ between
        // the pictures.
        drawStatusValues({cabin, lives, collected, inCabin});
    };
    drawStatusLabels();
    show(9, 9, 3, 7);
    // The reference: short values drawn straight onto fresh labels, with nothing longer before
    // them.
    const Framebuffer direct = framebuffer();
    clearScreen();
    drawStatusLabels();
    show(-188, 10, 188, 288);
    // Without this the test could pass on values that were never drawn.
    EXPECT_NE(framebuffer(), direct);
    show(9, 9, 3, 7);
    EXPECT_EQ(framebuffer(), direct);
    expectStandingState();
}

TEST_F(ScreenLayoutTest, ValuesStandInTheirAreasAndVialsAreDrawnLast) {
    // The last row has the longest texts: the lowest 16-bit number, the highest 8-bit ones and a
    // vial in each of the 308 cells.
    const struct {
        std::int16_t cabin;
        std::uint8_t lives;
        std::uint8_t collected;
        std::uint16_t inCabin;
        const char* cabinText;
        const char* livesText;
        const char* vialText;
    } cases[] = {
        {0, 5, 0, 0, "0", "5", "0 <0>"},
        {12, 4, 3, 7, "12", "4", "3 <7>"},
        {-5, 10, 10, 308, "-5", "10", "10 <308>"},
        {-32768, 255, 255, 308, "-32768", "255", "255 <308>"},
    };
    for (const auto& c : cases) {
        clearScreen();
        drawStatusLabels();
        drawStatusValues({c.cabin, c.lives, c.collected, c.inCabin});
        const Framebuffer screen = framebuffer();
        // Compared only down to row 359, because the line of the vials starts at 360.
        EXPECT_TRUE(sameIn(screen, textAlone(280, 330, c.cabinText), Rectangle{280, 330, 400, 359}))
            << c.cabinText;
        EXPECT_TRUE(sameIn(screen, textAlone(550, 330, c.livesText), Rectangle{550, 330, 638, 380}))
            << c.livesText;
        EXPECT_TRUE(sameIn(screen, textAlone(280, 360, c.vialText), Rectangle{280, 360, 400, 390}))
            << c.vialText;
    }
    // Shows that the comparison can fail at all: a lost minus sign would make these two pictures
    // equal.
    EXPECT_FALSE(
        sameIn(textAlone(280, 330, "-5"), textAlone(280, 330, "5"), Rectangle{280, 330, 400, 359}))
        << "the minus sign shows";
}

TEST_F(ScreenLayoutTest, ShortTimeBarIsCutBackAndFullOneLeavesTheColourAlone) {
    drawStatusLabels();
    // A colour other than the standing 15, so that a routine which sets 15 without need is
    // noticed.
    setColor(9);
    drawStatusValues({});
    EXPECT_EQ(getColor(), 9) << "at 300 nothing is drawn and the colour is left alone";
    setColor(15);
    StatusValues shortTime;
    // With 100 left the bar keeps the 100 columns 280 to 379, and 380 to 580 turn black. The loop
    // below goes one column past each end of the full bar.
    shortTime.timeLeft = 100;
    drawStatusValues(shortTime);
    expectStandingState();
    for (int x = 279; x <= 581; ++x) {
        const int expected = x >= 280 && x < 380 ? 15 : 0;
        EXPECT_EQ(getPixel(x, 400), expected) << x;
        EXPECT_EQ(getPixel(x, 415), expected) << x;
    }
}

TEST_F(ScreenLayoutTest, ClearPlayAreaClearsExactlyTheBoard) {
    fillScreen(12);
    setColor(15);
    clearPlayArea();
    expectStandingState();
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // Checks both ways: each board pixel is black, and nothing outside the board has
            // changed.
            ASSERT_EQ(getPixel(x, y), Board.contains(x, y) ? 0 : 12) << x << ", " << y;
        }
    }
}

int ringOf(int x, int y) {
    // The distance to the nearest edge of the board, from 0 on the outermost cells up to 6. Cell
    // (7, 8) gives the least of 6, 7, 15 and 6, which is 6.
    return std::min({x - 1, y - 1, BoardColumns - x, BoardRows - y});
}

TEST(SpiralOrderTest, EveryCellOnceRingByRingClockwiseEndingOnSevenEight) {
    const std::vector<std::pair<int, int>> cells = spiralOrder();
    ASSERT_EQ(cells.size(), 308u);
    // The set drops duplicates, so 308 different cells, all on the board, mean that each cell
    // comes exactly once.
    EXPECT_EQ(std::set(cells.begin(), cells.end()).size(), 308u);
    std::vector<int> ringSizes(7, 0);
    int previousRing = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto [x, y] = cells[i];
        // Has to hold before ringSizes is indexed: a cell off the board would give a ring below 0.
        ASSERT_TRUE(onBoard(x, y)) << x << ", " << y;
        const int ring = ringOf(x, y);
        ASSERT_GE(ring, previousRing) << "rings are laid from the outside in";
        previousRing = ring;
        ++ringSizes[static_cast<std::size_t>(ring)];
        if (i > 0) {
            const auto [px, py] = cells[i - 1];
            // One step sideways or up or down, also where one ring passes to the next, as from (1,
            // 2) to (2, 2).
            EXPECT_EQ(std::abs(x - px) + std::abs(y - py), 1) << "cell " << i << " follows on";
        }
    }
    // The outer ring has 2 * (22 + 14) - 4 = 68 cells and each further one 8 fewer; the innermost
    // is 10 by 2. Together they make 308.
    EXPECT_EQ(ringSizes, (std::vector<int>{68, 60, 52, 44, 36, 28, 20}));
    const std::pair<int, int> ringZeroCorners[] = {{1, 1},   {21, 1}, {22, 1}, {22, 13},
                                                   {22, 14}, {2, 14}, {1, 14}, {1, 2}};
    // The indices of the corners and of the cells just before them: 21 steps right reach (22, 1),
    // 13 down reach (22, 14) and 21 left reach (1, 14) at index 55.
    const std::size_t cornerIndex[] = {0, 20, 21, 33, 34, 54, 55, 67};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(cells[cornerIndex[i]], ringZeroCorners[i]) << i;
    }
    EXPECT_EQ(cells[68], (std::pair{2, 2}));
    EXPECT_EQ(cells.back(), (std::pair{7, 8}));
}

class SpiralWipeTest : public ScreenLayoutTest {
  protected:
    void drawWallsOnTheBoard() {
        Cabin walls;
        // Walls in every cell make each cell that has been blanked stand out from those still
        // waiting.
        walls.cells.bytes.fill(Wall);
        drawCabin(testPictures(), walls);
    }
};

TEST_F(SpiralWipeTest, WipeBlanksEveryCellInFiveMillisecondsEach) {
    drawScreenFrame(testPictures());
    drawWallsOnTheBoard();
    const Framebuffer before = framebuffer();
    const std::uint64_t start = clockMicros();
    spiralWipe(testPictures());
    // The time is exact, with no wait besides the 5000 µs of each cell. WipeMicros in the game
    // tests relies on the same figure.
    EXPECT_EQ(clockMicros() - start, 308u * 5000u);
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            EXPECT_TRUE(cellShows(x, y, Picture::Blank)) << x << ", " << y;
        }
    }
    const Framebuffer after = framebuffer();
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (!Board.contains(x, y)) {
                const std::size_t i = framebufferIndex(x, y);
                // The frame drawn beforehand gives the area around the board something that a
                // stray cell would damage.
                ASSERT_EQ(after[i], before[i]) << x << ", " << y;
            }
        }
    }
    expectStandingState();
}

// A headless run that ends in the middle of the wipe shows how far the spiral got: the first
// cells of the order are blank, the rest not yet.
TEST_F(SpiralWipeTest, CellsAreLaidOneByOneInSpiralOrder) {
    const std::vector<std::pair<int, int>> order = spiralOrder();
    // If the wipe starts at time 0, these stops fall after 1, 68, 200 and 307 cells: the first
    // cell, the whole outer ring, a place in the middle, and one cell short of the end.
    for (std::uint64_t stopMs : {5u, 340u, 1000u, 1535u}) {
        drawWallsOnTheBoard();
        setScriptedKeys({}, stopMs);
        const std::uint64_t start = clockMicros();
        EXPECT_THROW(spiralWipe(testPictures()), RunFinished);
        const std::size_t laid = static_cast<std::size_t>((clockMicros() - start) / 5000);
        // Rounded up, because a cell is drawn before its wait, so one whose 5 ms have only begun
        // is already laid. For a stop at 340 ms, (340000 + 4999) / 5000 is 68.
        EXPECT_EQ(laid, (stopMs * 1000 - start + 4999) / 5000) << stopMs;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto [x, y] = order[i];
            ASSERT_TRUE(cellShows(x, y, i < laid ? Picture::Blank : Picture::Wall))
                << "stop at " << stopMs << " ms, cell " << i << " (" << x << ", " << y << ")";
        }
        // The stop times count from clock zero and the run has ended, so the next stop needs a
        // fresh platform and screen.
        resetPlatform();
        openGraphics();
    }
}

// The menu screen after start-up, pixel for pixel. KAJUTA_UPDATE_GOLDEN=1 writes it anew.
TEST(MenuScreenGoldenTest, MenuScreenAfterStartUpMatchesTheGolden) {
    const fs::path golden = fs::path(KAJUTA_SOURCE_DIR) / "tests" / "golden" / "menu.png";
    GameDir game;
    const RunResult run = runProgram(game.path(), ToMenu, "--screenshot menu.png");
    // Comes before the golden may be rewritten, so a failed run can't replace it.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const fs::path shot = game.path() / "menu.png";
    const char* update = std::getenv("KAJUTA_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        fs::create_directories(golden.parent_path());
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        // Skipping ends the test here, so a run that writes the golden is not reported as a passed
        // comparison.
        GTEST_SKIP() << "wrote " << golden;
    }
    const ScreenImage expected = readPng(golden);
    const ScreenImage actual = readPng(shot);
    ASSERT_EQ(expected.width, 640) << golden << " is missing or unreadable";
    ASSERT_EQ(actual.width, 640);
    // The widths are both known to be 640 by now; with equal heights the loops below stay inside
    // both pictures.
    ASSERT_EQ(actual.height, expected.height);
    // The differing pixels are counted, which gives one failure with their number instead of one
    // for each pixel.
    int differing = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            differing += colourAt(actual, x, y) != colourAt(expected, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels differ from " << golden
                            << "; if the change is meant, regenerate it with "
                               "KAJUTA_UPDATE_GOLDEN=1 build/kajuta_tests "
                               "--gtest_filter=MenuScreenGoldenTest.*";
}

// What the golden shows, said in words: the start-up draws the menu screen before the level set
// is read and CabinNumber becomes 1, and leaves the board cleared.
TEST(MenuScreenGoldenTest, StartUpScreenIsTheMenuScreenOfProgramStart) {
    GameDir game;
    ASSERT_EQ(runProgram(game.path(), ToMenu, "--screenshot menu.png").exitCode, 0);
    const ScreenImage shot = readPng(game.path() / "menu.png");
    ASSERT_EQ(shot.width, 640);
    resetPlatform();
    openGraphics();
    // A game as constructed, with no level set read, so the menu shows its values from before the
    // first cabin.
    Game atStart;
    atStart.view.usePictures(readPictureBank(BuiltPictureBank));
    drawMenuScreen(atStart);
    // The program leaves the board cleared at this point, so the drawing made here has to do the
    // same.
    clearPlayArea();
    int differing = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // One side comes from the PNG and the other from the framebuffer of this process.
            differing += colourAt(shot, x, y) != getPixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // This test has no fixture to tidy up after it, so it resets the platform it opened itself.
    resetPlatform();
}

} // namespace
} // namespace kajuta::test
