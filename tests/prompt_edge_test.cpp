// Long names at the eight prompts of the game: an echo that would pass the outline is not
// drawn, so that nothing outside the outline is ever touched. Through the real program: the
// screen after a prompt with a long name equals the screen after the same prompt with a name
// of eleven letters (too long to be written too, but short enough to stay inside every
// outline), pixel for pixel; and while the prompt waits, the long name changes the screen
// only inside the outline.
#include "test_support.h"

namespace kajuta::test {
namespace {

// Forty letters, then Backspaces and more letters, so that both the echo and the erasing
// of characters beyond the strip are met. Wide letters reach the edge first; narrow ones
// fit where a wide one would not.
std::string longNameOf(char letter) {
    return "\"" + std::string(40, letter) + "\" " + "Backspace Backspace M";
}
const std::string LongName = longNameOf('W');
const std::string ShortName(11, 'W');
const std::string ToEditor = "Down Down Down Enter\n";

// The inside of a prompt's outline, on the screen: left of the right line, below the top.
struct Outline {
    int x1, y1, x2, y2;
    bool inside(int x, int y) const { return x > x1 && x < x2 && y > y1 && y < y2; }
};

struct PromptCase {
    const char* label;
    std::string before; // the keys up to the prompt
    std::string after;  // the keys after the name's Enter
    Outline outline;
};

void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.label;
}

std::string typedName(const PromptCase& c, bool longName) {
    const std::string name = longName ? LongName : "\"" + ShortName + "\"";
    return c.before + " " + name + " Enter\n" + c.after;
}

// The screen the program leaves after `script`, run in a fresh game directory.
ScreenImage screenAfter(const PromptCase& c, const std::string& script) {
    GameDir game;
    const RunResult run = runProgram(game.path(), script, "--linger 200 --screenshot s.png");
    EXPECT_EQ(run.exitCode, 0) << c.label << "\n" << run.output;
    ScreenImage screen = readPng(game.path() / "s.png");
    EXPECT_EQ(screen.width, ScreenWidth) << c.label;
    return screen;
}

class PromptEdgeTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptEdgeTest, LongNameTouchesNothingOutsideTheStrip) {
    const PromptCase& c = GetParam();
    const ScreenImage screens[2] = {screenAfter(c, ToMenu + typedName(c, false)),
                                    screenAfter(c, ToMenu + typedName(c, true))};
    ASSERT_FALSE(::testing::Test::HasFailure());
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

// The screen with `name` typed at the prompt differs from the screen of the empty prompt
// only inside the outline.
void expectEchoInsideTheOutline(const PromptCase& c, const std::string& name) {
    const ScreenImage screens[2] = {screenAfter(c, ToMenu + c.before + "\n"),
                                    screenAfter(c, ToMenu + c.before + " " + name + "\n")};
    ASSERT_FALSE(::testing::Test::HasFailure());
    int outside = 0;
    int inside = 0;
    std::string first;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (colourAt(screens[0], x, y) == colourAt(screens[1], x, y)) {
                continue;
            }
            if (c.outline.inside(x, y)) {
                ++inside;
            } else if (outside++ == 0) {
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    EXPECT_EQ(outside, 0) << c.label << ": the echo passed the outline, first at " << first;
    EXPECT_GT(inside, 0) << c.label << ": the name was echoed";
}

// While the prompt waits, the echo of a long name stays inside the outline: the screen
// with forty characters typed differs from the screen of the empty prompt only there.
TEST_P(PromptEdgeTest, LongNameStaysInsideTheOutlineWhileTyped) {
    const PromptCase& c = GetParam();
    for (const char letter : {'W', 's'}) {
        SCOPED_TRACE(std::string("forty of ") + letter);
        expectEchoInsideTheOutline(c, longNameOf(letter));
    }
}

// A locked set for the code box of the level-set reader.
constexpr Outline MenuOutline{180, 440, 620, 470};
constexpr Outline EditorOutline{180, 400, 620, 430};
const std::string MakeLocked = ToEditor + "F6 \"zamek\" Enter \"abc\" Enter\n";

INSTANTIATE_TEST_SUITE_P(
    EightPrompts, PromptEdgeTest,
    ::testing::Values(
        PromptCase{"Kontynuuj", "Down Down Enter", "Enter\n", MenuOutline},
        PromptCase{"Odczytaj", "Down Enter", "Enter\n", {180, 440, 630, 470}},
        // The writing prompts refuse both names with a box; Enter closes it.
        PromptCase{"F9 in play", "Enter F9", "Enter\n", MenuOutline},
        PromptCase{"F4 in the editor", ToEditor + "F4", "Enter\n", EditorOutline},
        PromptCase{"F5 in the editor", ToEditor + "F5", "Enter\n", EditorOutline},
        PromptCase{"F6 name in the editor", ToEditor + "F6", "\"abc\" Enter Enter\n",
                   EditorOutline},
        PromptCase{"F6 code in the editor", ToEditor + "F6 \"zamek\" Enter", "", EditorOutline},
        PromptCase{
            "code box of the reader", MakeLocked + "F5 \"zamek\" Enter", "", {200, 100, 500, 130}}),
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
