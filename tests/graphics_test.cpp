/*
 * Checks the drawing layer by drawing lines, text and picture blocks, then comparing copies of the
 * whole framebuffer or reading single pixels back. Colour, text style and viewport are set by free
 * functions and stay in force until the next such call, so the order of calls within a test
 * matters. The parameterised tests run in Polish and in English and measure the texts the game
 * places, and its wrapped file messages, against the room they have; the language must be selected
 * before those texts are looked up.
 */
#include "dialogs/boxes.h"
#include "files/file_messages.h"
#include "platform/failure.h"
#include "platform/translation.h"
#include "screen/graphics.h"

#include "test_support.h"

#include <cctype>

namespace kajuta::test {
namespace {

class GraphicsTest : public PlatformTest {};

TEST_F(GraphicsTest, ExclusiveOrTwiceLeavesNoTrace) {
    setColor(12);
    drawLine(0, 0, 639, 479);
    drawText(100, 100, "KAJUTA");
    const Framebuffer before = framebuffer();
    PictureBlock block;
    setColor(9);
    drawRectangle(300, 300, 319, 319);
    grabPicture(300, 300, 319, 319, block);
    const Framebuffer withSquare = framebuffer();
    // Exclusive or with the same value twice gives a pixel back: 9 over 12 gives 5, and 9 over 5
    // gives 12 again. The block covers 90 to 109 across and 95 to 114 down, so it reaches the
    // place where the text starts.
    putPicture(90, 95, block, DrawMode::Xor);
    // Without this the test would also pass if putPicture drew nothing.
    EXPECT_NE(framebuffer(), withSquare);
    putPicture(90, 95, block, DrawMode::Xor);
    EXPECT_EQ(framebuffer(), withSquare);
    // Colour 0 restores the first picture only because nothing else lies there: where x runs from
    // 300 to 319 the diagonal is near y 225 to 239.
    setColor(0);
    drawRectangle(300, 300, 319, 319);
    EXPECT_EQ(framebuffer(), before);
}

TEST_F(GraphicsTest, TextInColourZeroErasesTheSameText) {
    for (int font : {1, 2}) {
        for (int size : {1, 3, 4}) {
            setTextStyle(font, 0, size);
            const Framebuffer blank = framebuffer();
            setColor(15);
            drawText(37, 211, "Podaj nazwe : Kajuta 0123 <>{}");
            // Rules out a font that draws nothing, which would make the erasing below succeed
            // trivially.
            EXPECT_NE(framebuffer(), blank);
            setColor(0);
            drawText(37, 211, "Podaj nazwe : Kajuta 0123 <>{}");
            EXPECT_EQ(framebuffer(), blank) << "font " << font << " size " << size;
        }
    }
}

TEST_F(GraphicsTest, ViewportMovesTheOriginAndDoesNotClip) {
    // Coordinates count from the viewport's corner, so 150, 40 lands at 250, 90, past the right
    // edge 200 and the bottom edge 80.
    setViewport(100, 50, 200, 80);
    putPixel(0, 0, 14);
    putPixel(150, 40, 13); // outside the viewport, still drawn
    // The full-screen viewport comes back first, so that the reads below are in screen
    // coordinates.
    setViewport(0, 0, 639, 479);
    EXPECT_EQ(getPixel(100, 50), 14);
    EXPECT_EQ(getPixel(250, 90), 13);
}

TEST_F(GraphicsTest, ClearViewportClearsOnlyTheViewport) {
    setColor(15);
    for (int y = 0; y < 20; ++y) {
        drawLine(0, y, 639, y);
    }
    setViewport(10, 5, 19, 9);
    clearViewport();
    setViewport(0, 0, 639, 479);
    // Both corners belong to the viewport: columns 10 to 19 and rows 5 to 9 are cleared, while
    // column 9, column 20 and row 10 keep their 15.
    EXPECT_EQ(getPixel(10, 5), 0);
    EXPECT_EQ(getPixel(19, 9), 0);
    EXPECT_EQ(getPixel(9, 5), 15);
    EXPECT_EQ(getPixel(20, 9), 15);
    EXPECT_EQ(getPixel(10, 10), 15);
}

TEST_F(GraphicsTest, GrabThenPutRoundTripsEveryColour) {
    for (int x = 0; x < 23; ++x) {
        for (int y = 0; y < 7; ++y) {
            // Steps of 3 modulo 16 meet all 16 colours within 16 columns, so each row of 23
            // columns holds every colour.
            putPixel(40 + x, 60 + y, (x * 3 + y) % 16);
        }
    }
    PictureBlock block;
    grabPicture(40, 60, 62, 66, block);
    EXPECT_EQ(static_cast<int>(block.size()), pictureSize(40, 60, 62, 66));
    EXPECT_EQ(pictureSize(0, 0, 19, 19), 246);
    putPicture(400, 300, block, DrawMode::Copy);
    for (int x = 0; x < 23; ++x) {
        for (int y = 0; y < 7; ++y) {
            EXPECT_EQ(getPixel(400 + x, 300 + y), (x * 3 + y) % 16);
        }
    }
}

TEST_F(GraphicsTest, PixelsOffTheScreenAreSkipped) {
    putPixel(-1, 0, 15);
    putPixel(640, 479, 15);
    putPixel(0, 480, 15);
    // Equal steps in x and y take the line through 0, 0 and 479, 479 although both its ends are
    // off the screen. No colour is set here, so the 15 expected below is the one in force when the
    // test starts.
    drawLine(-50, -50, 700, 700);
    EXPECT_EQ(getPixel(-1, 0), 0);
    EXPECT_EQ(getPixel(0, 0), 15);
    EXPECT_EQ(getPixel(479, 479), 15);
    PictureBlock block;
    grabPicture(0, 0, 19, 19, block);
    putPicture(630, 470, block, DrawMode::Copy); // partly off the screen
    EXPECT_EQ(getPixel(630, 470), 15);
}

TEST_F(GraphicsTest, LinesDrawBothEndPoints) {
    drawLine(10, 10, 13, 10);
    drawLine(20, 20, 20, 20);
    EXPECT_EQ(getPixel(10, 10), 15);
    EXPECT_EQ(getPixel(13, 10), 15);
    EXPECT_EQ(getPixel(14, 10), 0);
    EXPECT_EQ(getPixel(20, 20), 15);
}

TEST_F(GraphicsTest, BlockWhoseSizeWordsDoNotFitIsRefused) {
    PictureBlock block;
    grabPicture(0, 0, 19, 19, block);
    // The block was grabbed from a blank corner, so copying it would wipe the outline drawn in 14
    // and the comparison would show it.
    block.pop_back();
    EXPECT_FALSE(pictureBlockValid(block));
    setColor(14);
    drawRectangle(0, 0, 19, 19);
    const Framebuffer before = framebuffer();
    for (DrawMode mode : {DrawMode::Copy, DrawMode::Xor}) {
        putPicture(0, 0, block, mode);
        EXPECT_EQ(framebuffer(), before) << "xor " << (mode == DrawMode::Xor);
    }
}

// A text fits if left plus its width stays below rightLimit: from 161 with the limit 280 it may be
// at most 118 pixels wide.
struct PlacedText {
    int font;
    int size;
    std::string text;
    int left;
    int rightLimit; // the first x the text must not reach
};

// The texts the game places, in the language selected, with where each stands.
std::vector<PlacedText> placedTexts() {
    // The lookup happens during the call, so the list follows the language selected just then. The
    // copy into std::string lets a number be appended.
    const auto t = [](const char* polish) { return std::string(translate(polish)); };
    return {
        {1, 3, t("KAJUTA :"), 161, 280},
        {1, 3, t("FIOLKI :"), 161, 280},
        {1, 3, t("CZAS :"), 161, 280},
        {1, 3, t("ZYCIA :"), 461, 550},
        {1, 3, t("Start"), 20, 151},
        {1, 3, t("Odczytaj"), 20, 151},
        {1, 3, t("Kontynuuj"), 20, 151},
        {1, 3, t("Edytor"), 20, 151},
        {1, 3, t("Koniec"), 20, 151},
        {1, 3, t("Podaj nazwe :"), 185, 350},
        {1, 3, t("Podaj kod:"), 185, 350},
        {1, 3, t("Podaj kod:"), 200, 330},
        {1, 3, t("Kajuta : ") + "255", 160, 501},
        {1, 3, t("KONIEC"), 300, 620},
        {1, 1, "Plik : \"abcdefghijklmno", 150, 500},
        {2, 4, t("{F1 - Nowa plansza}{F2 - Nastepna plansza}"), 5, 254},
        {2, 4, t("{F3 - Poprzednia Plansza}{F4 - Nagraj Wszystko}"), 254, 532},
        {2, 4, t("{F5 - Czytaj dane}"), 532, 640},
        {2, 4, t("{F6 - Nagraj i zakoduj}{F7 - Start}"), 5, 640},
    };
}

class TextFitTest : public GraphicsTest, public ::testing::WithParamInterface<Language> {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // A fatal failure here keeps googletest from running the test body, so no text is measured
        // in the wrong language.
        ASSERT_TRUE(selectLanguage(GetParam()));
    }
    void TearDown() override {
        selectLanguage(Language::Polish);
        GraphicsTest::TearDown();
    }
};

// Every text the game places must fit its place in the chosen magnifications.
TEST_P(TextFitTest, TextsFitTheirPlaces) {
    for (const PlacedText& placed : placedTexts()) {
        // Widths depend on the style last set, so it has to be set before each measurement.
        setTextStyle(placed.font, 0, placed.size);
        EXPECT_LT(placed.left + textWidth(placed.text), placed.rightLimit) << placed.text;
    }
    setTextStyle(1, 0, 3);
    EXPECT_LE(textHeight(), 30);
    for (const char* wide : {"W", "A", "0", "k"}) {
        EXPECT_LE(textWidth(wide), 15) << wide;
    }
}

// The messages about files, with a name as long as the menu keeps, wrap into the box's four
// lines without losing anything, and every line fits the box's body.
TEST_P(TextFitTest, MessagesFitTheirBox) {
    const std::string name = "abcdefghij";
    for (const std::string& text :
         {savedGameMissingText(name), levelSetMissingText(name), overwriteQuestionText(name),
          levelSetDamagedText(name), savedGameDamagedText(name), savedGameSetMissingText(name),
          writeFailedText(name), nameRefusedText(name), nameTooLongText(),
          levelSetUnreadableText(name), savedGameUnreadableText(name)}) {
        MessageLines lines;
        const int count = wrapMessage(text, lines);
        std::string kept;
        for (int i = 0; i < count; ++i) {
            const std::string& line = lines[static_cast<std::size_t>(i)];
            // Lines after the first begin with one character that is not part of the message, so
            // it is cut off before joining. Such a line must not be empty, or substr throws
            // std::out_of_range.
            kept += i == 0 ? line : line.substr(1);
        }
        EXPECT_EQ(kept, text) << "nothing is dropped";
        setTextStyle(1, 0, 1);
        for (const std::string& line : lines) {
            // The halving is integer division: a width of 339 gives 169 and passes, 340 gives 170
            // and fails.
            EXPECT_LT(textWidth(line) / 2, 170) << text << ": " << line;
        }
    }
}

// Googletest needs a distinct name for each parameter; a third language would need its own branch
// here.
std::string languageName(const ::testing::TestParamInfo<Language>& language) {
    return language.param == Language::Polish ? "Polish" : "English";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFitTest,
                         ::testing::Values(Language::Polish, Language::English), languageName);

} // namespace
} // namespace kajuta::test

namespace kajuta::test {
namespace {

// Every printable character of both fonts takes room, so that no two glyphs overlap.
TEST_F(GraphicsTest, EveryLetterAndDigitTakesRoom) {
    for (int font : {1, 2}) {
        setTextStyle(font, 0, 10);
        for (char c = '0'; c <= 'z'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                EXPECT_GT(textWidth(std::string(1, c)), 3) << "font " << font << " '" << c << "'";
            }
        }
    }
}

} // namespace
} // namespace kajuta::test
