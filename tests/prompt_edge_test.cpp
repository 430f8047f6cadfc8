// Long names at the eight prompts of the game: an echo that would reach beyond the strip's
// right edge is not drawn, so that nothing outside the strip is ever touched. Through the
// real program: the screen after a prompt with a long name equals the screen after the same
// prompt with a name of eleven letters (too long to be written too, but short enough to stay
// inside every strip), pixel for pixel.
#include "test_support.h"

namespace kajuta::test {
namespace {

// Forty wide letters, then Backspaces and more letters, so that both the echo and the
// erasing of characters beyond the strip are met.
const std::string LongName = "\"" + std::string(40, 'W') + "\" " + "Backspace Backspace M";
const std::string ShortName(11, 'W');
const std::string ToEditor = "Down Down Down Enter\n";

struct PromptCase {
    const char* label;
    std::string before; // the keys up to the prompt
    std::string after;  // the keys after the name's Enter
};

void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.label;
}

std::string typedName(const PromptCase& c, bool longName) {
    const std::string name = longName ? LongName : "\"" + ShortName + "\"";
    return c.before + " " + name + " Enter\n" + c.after;
}

class PromptEdgeTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptEdgeTest, LongNameTouchesNothingOutsideTheStrip) {
    const PromptCase& c = GetParam();
    ScreenImage screens[2];
    for (int longName = 0; longName < 2; ++longName) {
        GameDir game;
        const std::string script = ToMenu + typedName(c, longName == 1);
        const RunResult run = runProgram(game.path(), script, "--linger 200 --screenshot s.png");
        ASSERT_EQ(run.exitCode, 0) << c.label << "\n" << run.output;
        screens[longName] = readPng(game.path() / "s.png");
        ASSERT_EQ(screens[longName].width, ScreenWidth) << c.label;
    }
    int differing = 0;
    std::string first;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (colourAt(screens[0], x, y) != colourAt(screens[1], x, y)) {
                if (differing++ == 0) {
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << c.label << ": the long name left pixels, the first at " << first;
}

// A locked set for the code box of the level-set reader.
const std::string MakeLocked = ToEditor + "F6 \"zamek\" Enter \"abc\" Enter\n";

INSTANTIATE_TEST_SUITE_P(
    EightPrompts, PromptEdgeTest,
    ::testing::Values(PromptCase{"Kontynuuj", "Down Down Enter", "Enter\n"},
                      PromptCase{"Odczytaj", "Down Enter", "Enter\n"},
                      // The writing prompts refuse both names with a box; Enter closes it.
                      PromptCase{"F9 in play", "Enter F9", "Enter\n"},
                      PromptCase{"F4 in the editor", ToEditor + "F4", "Enter\n"},
                      PromptCase{"F5 in the editor", ToEditor + "F5", "Enter\n"},
                      PromptCase{"F6 name in the editor", ToEditor + "F6", "\"abc\" Enter Enter\n"},
                      PromptCase{"F6 code in the editor", ToEditor + "F6 \"zamek\" Enter", ""},
                      PromptCase{"code box of the reader", MakeLocked + "F5 \"zamek\" Enter", ""}),
    [](const ::testing::TestParamInfo<PromptCase>& testCase) {
        std::string name;
        for (const char* c = testCase.param.label; *c != '\0'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += *c;
            }
        }
        return name;
    });

} // namespace
} // namespace kajuta::test
