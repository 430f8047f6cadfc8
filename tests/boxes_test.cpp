#include "dialogs/boxes.h"
#include "files/file_messages.h"

#include "test_support.h"

#include <random>

namespace kajuta::test {
namespace {

using BoxTest = PlatformTest;

// Fills the screen with colours that make every pixel of the box's background count.
void fillWithNoise() {
    std::mt19937 generator(5);
    std::uniform_int_distribution<int> colour(0, 15);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            putPixel(x, y, colour(generator));
        }
    }
}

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
        lines.fill("stale");
        const int count = wrapMessage(c.text, lines);
        ASSERT_EQ(count, static_cast<int>(c.lines.size())) << c.text;
        for (int i = 0; i < MessageLineCount; ++i) {
            const std::string expected = i < count ? c.lines[static_cast<std::size_t>(i)] : "";
            EXPECT_EQ(lines[static_cast<std::size_t>(i)], expected) << c.text << " line " << i;
        }
    }
    EXPECT_EQ(levelSetMissingText("abc").size(), 24u);
    EXPECT_EQ(overwriteQuestionText("test").size(), 54u);
}

TEST_F(BoxTest, LinesStandCentredOnTheirRows) {
    const struct {
        std::string text;
        std::vector<int> centres; // y of each line's centre, relative to the box
    } cases[] = {
        {"Plik: \"a\" nie istnieje", {45}},
        {levelSetMissingText("abc"), {35, 60}},
        {overwriteQuestionText("test"), {22, 47, 72}},
        {overwriteQuestionText("aaaaaaaaaaaaaaaaaaaa"), {10, 35, 60, 85}},
    };
    for (const auto& c : cases) {
        // What the box must show over a blank screen: the frame and the lines, each centred.
        openGraphics();
        drawFramedBox(BoxX, BoxY, BoxX + 350, BoxY + 100, 15, 8);
        setTextStyle(1, 0, 1);
        setTextAlign(HorizontalAlign::Center, VerticalAlign::Center);
        MessageLines lines;
        wrapMessage(c.text, lines);
        for (std::size_t i = 0; i < c.centres.size(); ++i) {
            drawText(BoxX + 180, BoxY + c.centres[i], lines[i]);
        }
        const Framebuffer expected = framebuffer();

        openGraphics();
        setTextStyle(1, 0, 3);
        EXPECT_THROW(showMessage(BoxX, BoxY, c.text), RunFinished);
        EXPECT_TRUE(framebuffer() == expected) << c.text;
        EXPECT_EQ(getTextSettings(),
                  (TextSettings{1, 0, 3, HorizontalAlign::Left, VerticalAlign::Top}))
            << "the caller's text settings are back before the key is read";
    }
}

TEST_F(BoxTest, FrameRingsBevelsAndChecker) {
    setColor(4);
    drawFramedBox(100, 100, 200, 150, 15, 8);
    EXPECT_EQ(getColor(), 4);
    const int ringColours[] = {15, 8, 15, 8, 8, 8, 8, 15};
    for (int i = 0; i <= 7; ++i) {
        EXPECT_EQ(getPixel(150, 100 - i), ringColours[i]) << "ring " << i;
        EXPECT_EQ(getPixel(200 + i, 125), ringColours[i]) << "ring " << i;
    }
    EXPECT_EQ(getPixel(99, 99), 15) << "bevel over the dark ring";
    EXPECT_EQ(getPixel(201, 151), 15);
    fillWithNoise();
    drawFramedBox(100, 100, 200, 150, 15, 8);
    const Framebuffer& screen = framebuffer();
    for (int y = 101; y < 150; ++y) {
        for (int x = 101; x < 200; ++x) {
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
    fillWithNoise();
    setTextStyle(1, 0, 3);
    setColor(15);
    const Framebuffer before = framebuffer();
    const TextSettings settings = getTextSettings();

    typeKeys(keys("x"));
    showMessage(BoxX, BoxY, levelSetMissingText("abc"));
    EXPECT_TRUE(framebuffer() == before);
    typeKeys(keys("Esc n"));
    EXPECT_EQ(askYesNo(BoxX, BoxY, overwriteQuestionText("test")), 'N');
    EXPECT_TRUE(framebuffer() == before);
    EXPECT_EQ(getTextSettings(), settings);
    EXPECT_EQ(getColor(), 15);
    EXPECT_EQ(getViewport(), Viewport{});
}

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
        while (keyPressed()) {
            left.push_back(static_cast<char>(readKey()));
        }
        EXPECT_EQ(left, c.left) << c.script;
    }
}

TEST_F(BoxTest, ShowMessageEndsWithTheFirstCodeOfAnExtendedKey) {
    typeKeys(keys("F1 a"));
    showMessage(BoxX, BoxY, "Plik : \"a\" nie istnieje.");
    ASSERT_TRUE(keyPressed());
    EXPECT_EQ(readKey(), ScanCode::F1);
    EXPECT_EQ(readKey(), 'a');
}

} // namespace
} // namespace kajuta::test
