/*
 * Checks the message and yes/no boxes from the wrapping of their text to the pixels, the keys they
 * take and the state they hand back. The box tests type their keys ahead, because a box that waits
 * with none left ends in RunFinished; the layout test uses just that to keep the box on the screen
 * while it is measured. Drawing is checked by single pixels, by the bands of white text and by
 * golden pictures.
 */
#include "dialogs/boxes.h"
#include "files/file_messages.h"

#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace kajuta::test {
namespace {

using BoxTest = PlatformTest;

// Fills the screen with colours that make every pixel of the box's background count.
void fillWithNoise() {
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 generator(5);
    std::uniform_int_distribution<int> colour(0, 15);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            putPixel(x, y, colour(generator));
        }
    }
}

// The space at a cut ends one line and also begins the next. After "Plik : " the rest starts with
// a space and a quoted name of 22 characters, 23 in all, so its last space is its first character:
// the line is a lone space, the rest stays the same, and this repeats until the four lines are
// used up. Text beyond the fourth line is dropped, and a word without a space is cut after 23
// characters.
TEST(WrapMessage, CutsAtTheLastSpaceAmongTwentyThreeCharacters) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"Plik: \"a\" nie istnieje", {"Plik: \"a\" nie istnieje"}},
        {levelSetMissingText("abc"), {"Plik: \"abc\" nie ", " istnieje"}},
        {overwriteQuestionText("test"),
         {"Plik : \"test\" juz ", " istnieje. Czy zapisac ", " ponownie(T/N)?"}},
        {overwriteQuestionText("aaaaaaaaaaaaaaaaaaaa"), {"Plik : ", " ", " ", " "}},
        {"jeden dwa trzy cztery piec szesc siedem osiem dziewiec dziesiec jedenascie "
         "dwanascie trzynascie czternascie",
         {"jeden dwa trzy cztery ", " piec szesc siedem ", " osiem dziewiec ",
          " dziesiec jedenascie "}},
        {"abcdefghijklmnopqrstuvwxyz0123", {"abcdefghijklmnopqrstuvw", "xyz0123"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        MessageLines lines;
        // Old text in all the lines shows whether wrapMessage also empties those it does not use.
        lines.fill("stale");
        const int count = wrapMessage(c.text, lines);
        ASSERT_EQ(count, static_cast<int>(c.lines.size())) << c.text;
        for (int i = 0; i < MessageLineCount; ++i) {
            const std::string expected = i < count ? c.lines[static_cast<std::size_t>(i)] : "";
            EXPECT_EQ(lines[static_cast<std::size_t>(i)], expected) << c.text << " line " << i;
        }
    }
    // 24 is one more than fits on a line, so this text has to wrap. The 54 characters become lines
    // of 18, 23 and 15, which add up to 56 because the spaces at the two cuts are there twice.
    EXPECT_EQ(levelSetMissingText("abc").size(), 24u);
    EXPECT_EQ(overwriteQuestionText("test").size(), 54u);
}

// The rows of white text inside the body of a box at (BoxX, BoxY): each band runs from the
// first to the last row holding a white pixel, with rows without one between the bands.
struct TextBand {
    int top, bottom, left, right;
};

// Any pixel of colour 15 counts as text, so the screen behind the box must be blank. The scan
// starts one pixel inside the box to leave out its frame.
std::vector<TextBand> textBands() {
    std::vector<TextBand> bands;
    bool inBand = false;
    for (int y = BoxY + 1; y < BoxY + 100; ++y) {
        int left = ScreenWidth, right = -1;
        for (int x = BoxX + 1; x < BoxX + 350; ++x) {
            if (getPixel(x, y) == 15) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // A row without white closes the band, so the next white row opens a new one.
        if (right < 0) {
            inBand = false;
            continue;
        }
        if (!inBand) {
            bands.push_back({y, y, left, right});
            inBand = true;
        }
        TextBand& band = bands.back();
        band.bottom = y;
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
    }
    return bands;
}

// Over a blank screen the box shows its lines in white, each centred on its row, and the
// whole box looks as the golden pictures hold it.
TEST_F(BoxTest, LinesStandCentredOnTheirRows) {
    const struct {
        std::string text;
        std::vector<int> centres; // y of each line's centre, relative to the box
        const char* golden;
    } cases[] = {
        {"Plik: \"a\" nie istnieje", {45}, "box_one_line.png"},
        {levelSetMissingText("abc"), {35, 60}, "box_two_lines.png"},
        {overwriteQuestionText("test"), {22, 47, 72}, "box_three_lines.png"},
        // Four lines, of which the three of a single space show nothing.
        {overwriteQuestionText("aaaaaaaaaaaaaaaaaaaa"), {10}, "box_four_lines.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        openGraphics();
        setTextStyle(1, 0, 3);
        // No key is typed, so the wait for one throws and the box stays drawn for the checks
        // below.
        EXPECT_THROW(showMessage(BoxX, BoxY, c.text), RunFinished);
        EXPECT_EQ(getTextSettings(),
                  (TextSettings{1, 0, 3, HorizontalAlign::Left, VerticalAlign::Top}))
            << "the caller's text settings are back before the key is read";
        const std::vector<TextBand> bands = textBands();
        ASSERT_EQ(bands.size(), c.centres.size());
        // Left plus right is twice the centre, which avoids halves: the ink may be off by half a
        // pixel at most.
        if (c.text.size() <= MessageLineLength) {
            // One line with no space at either end: its ink is centred as the line is.
            EXPECT_LE(std::abs(bands[0].left + bands[0].right - 2 * (BoxX + 180)), 1)
                << "a line is centred 5 pixels right of the body's middle";
        }
        for (std::size_t i = 0; i < bands.size(); ++i) {
            // The capitals stand 12 pixels high around the centre; brackets and the
            // descenders of "j" reach a little further.
            const int centre = BoxY + c.centres[i];
            // For a centre at 45 the band must begin between 37 and 40 and end between 50 and 54.
            EXPECT_GE(bands[i].top, centre - 8) << "line " << i;
            EXPECT_LE(bands[i].top, centre - 5) << "line " << i;
            EXPECT_GE(bands[i].bottom, centre + 5) << "line " << i;
            EXPECT_LE(bands[i].bottom, centre + 9) << "line " << i;
        }
        // The compared region reaches 7 pixels beyond the 350 x 100 body on each side, so it takes
        // in the whole frame.
        EXPECT_TRUE(regionMatchesGolden(currentScreenImage(), BoxX - 7, BoxY - 7, BoxX + 357,
                                        BoxY + 107, c.golden));
    }
}

TEST_F(BoxTest, FrameRingsBevelsAndChecker) {
    setColor(4);
    drawFramedBox(100, 100, 200, 150, 15, 8);
    EXPECT_EQ(getColor(), 4);
    // Ring 0 lies on the rectangle's own edge and ring 7 is the outermost, 7 pixels further out.
    const int ringColours[] = {15, 8, 15, 8, 8, 8, 8, 15};
    for (int i = 0; i <= 7; ++i) {
        EXPECT_EQ(getPixel(150, 100 - i), ringColours[i]) << "ring " << i;
        EXPECT_EQ(getPixel(200 + i, 125), ringColours[i]) << "ring " << i;
    }
    // Ring 1 has colour 8 along its sides, yet two of its opposite corners are 15.
    EXPECT_EQ(getPixel(99, 99), 15) << "bevel over the dark ring";
    EXPECT_EQ(getPixel(201, 151), 15);
    // The box is drawn again over noise, so that black pixels inside it must come from the box and
    // not from an empty screen.
    fillWithNoise();
    drawFramedBox(100, 100, 200, 150, 15, 8);
    const Framebuffer& screen = framebuffer();
    for (int y = 101; y < 150; ++y) {
        for (int x = 101; x < 200; ++x) {
            // Half of the pixels are checked, those with an odd sum such as (101, 102); what the
            // others hold is left open here.
            if ((x + y) % 2 != 0) {
                ASSERT_EQ(screen[static_cast<std::size_t>(y * ScreenWidth + x)], 0)
                    << x << "," << y;
            }
        }
    }
    setColor(2);
    drawColoredRectangle(10, 10, 20, 20, 9);
    EXPECT_EQ(getPixel(10, 15), 9);
    EXPECT_EQ(getColor(), 2);
}

TEST_F(BoxTest, BothBoxesGiveTheScreenAndTheSettingsBack) {
    // On noise, a part of the screen that is not put back, or is put back in the wrong place,
    // shows up in the comparison.
    fillWithNoise();
    setTextStyle(1, 0, 3);
    setColor(15);
    const Framebuffer before = framebuffer();
    const TextSettings settings = getTextSettings();

    typeKeys(keys("x"));
    showMessage(BoxX, BoxY, levelSetMissingText("abc"));
    EXPECT_TRUE(framebuffer() == before);
    // Esc does not close the question, so the box is still waiting when "n" comes.
    typeKeys(keys("Esc n"));
    EXPECT_EQ(askYesNo(BoxX, BoxY, overwriteQuestionText("test")), 'N');
    EXPECT_TRUE(framebuffer() == before);
    EXPECT_EQ(getTextSettings(), settings);
    EXPECT_EQ(getColor(), 15);
    EXPECT_EQ(getViewport(), Viewport{});
}

// Small letters are answered with capitals. The arrows and function keys arrive as two codes each,
// and neither code may pass for an answer.
TEST_F(BoxTest, AskYesNoTakesOnlyTAndN) {
    const struct {
        const char* script;
        char answer;
        const char* left; // keys that stay waiting
    } cases[] = {
        {"t", 'T', ""},
        {"T", 'T', ""},
        {"n", 'N', ""},
        {"N", 'N', ""},
        {"Enter Esc Space x y 1 Up Down Left Right F1 F5 F9 t", 'T', ""},
        {"Backspace n t", 'N', "t"},
    };
    for (const auto& c : cases) {
        resetPlatform();
        openGraphics();
        typeKeys(keys(c.script));
        EXPECT_EQ(askYesNo(BoxX, BoxY, "Plik : \"a\" juz istnieje."), c.answer) << c.script;
        std::string left;
        // Drains what the box did not read: after "Backspace n t" the answer is N and "t" is still
        // waiting.
        while (keyPressed()) {
            left.push_back(static_cast<char>(readKey()));
        }
        EXPECT_EQ(left, c.left) << c.script;
    }
}

// The message takes one code and not one key, so the second code of F1 is left for whoever reads
// next, ahead of "a".
TEST_F(BoxTest, ShowMessageEndsWithTheFirstCodeOfAnExtendedKey) {
    typeKeys(keys("F1 a"));
    showMessage(BoxX, BoxY, "Plik : \"a\" nie istnieje.");
    ASSERT_TRUE(keyPressed());
    EXPECT_EQ(readKey(), ScanCode::F1);
    EXPECT_EQ(readKey(), 'a');
}

} // namespace
} // namespace kajuta::test
