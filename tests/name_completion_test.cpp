// Tab at the file-name prompts: the names offered, their order, the echo, and the programs
// that then load what was completed.
#include "dialogs/name_completion.h"
#include "dialogs/prompt.h"
#include "files/file_names.h"
#include "files/saved_game.h"

#include "files_fixture.h"
#include "play_fixture.h"

namespace kajuta::test {
namespace {

// Extension and prefix are compared without regard to case, and the extension is cut off. Names
// longer than the limit are left out: "albatrosy12" has 11 characters, so it appears at 255 but
// not at 10. The order ignores case first, and names that are then equal go by character code:
// ALFA, Alfa, alfa. The file ".gra" has no name to offer, and "alfa.gra~" has another ending.
TEST(CompletionNamesTest, OffersNamesOfTheKindThatBeginWithTheTextInOrder) {
    const std::vector<std::string> files = {"beta.gra", "alfa.gra",       "Alba.GRA",  "alfa.sav",
                                            "al.txt",   ".gra",           "alfa.gra~", "Alfa.gra",
                                            "ALFA.GRA", "albatrosy12.gra"};
    const struct {
        const char* extension;
        const char* prefix;
        std::size_t longest;
        std::vector<std::string> names;
    } cases[] = {
        {".gra", "al", 10, {"Alba", "ALFA", "Alfa", "alfa"}},
        {".gra", "AL", 255, {"Alba", "albatrosy12", "ALFA", "Alfa", "alfa"}},
        {".gra", "", 10, {"Alba", "ALFA", "Alfa", "alfa", "beta"}},
        {".gra", "alf", 4, {"ALFA", "Alfa", "alfa"}},
        {".gra", "alfa", 3, {}},
        {".sav", "", 10, {"alfa"}},
        {".sav", "b", 10, {}},
        {".gra", "zz", 255, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(completionNames(files, c.extension, c.prefix, c.longest), c.names)
            << c.extension << " \"" << c.prefix << "\" " << c.longest;
    }
}

// Fills DANE with names that differ in case, length and kind. The files hold only "x", since a
// name is offered whatever the content.
class PromptCompletionTest : public GameFilesTest {
  protected:
    void SetUp() override {
        GameFilesTest::SetUp();
        for (const char* file :
             {"alfa.gra", "Alba.GRA", "beta.gra", "albatrosy12.gra", "alfa.sav", "zapis.sav"}) {
            writeText(fs::path("DANE") / file, "x");
        }
        // If it were offered it would follow alfa, and the third Tab after "al" would give alx
        // instead of going round to Alba.
        fs::create_directory("DANE/alx.gra"); // a directory is no level set
        setTextStyle(1, 0, 3);
    }
};

TEST_F(PromptCompletionTest, TabCyclesThroughTheNamesOnOffer) {
    const PromptOptions menuLevelSets = withCompletion(MenuNamePrompt, LevelSetExtension);
    const PromptOptions levelSets = withCompletion(NamePrompt, LevelSetExtension);
    // The same prompt with a length limit: it skips albatrosy12, which levelSets offers as the
    // second name for "al".
    const PromptOptions levelSetWrites =
        withCompletion(NamePrompt, LevelSetExtension, ReadableNameLength);
    const PromptOptions savedGames = withCompletion(NamePrompt, SavedGameExtension);
    // In "a key ends the round" Tab turns "al" into Alba, two Backspaces leave "Al" and the f
    // makes "Alf"; the next Tab starts a new round from that text and finds alfa.
    const struct {
        const char* label;
        PromptOptions options;
        const char* script;
        std::string text;
    } cases[] = {
        {"first name", menuLevelSets, "\"al\" Tab Enter", "Alba"},
        {"second name", menuLevelSets, "\"al\" Tab Tab Enter", "alfa"},
        {"round and round", menuLevelSets, "\"al\" Tab Tab Tab Enter", "Alba"},
        {"long names at a long prompt", levelSets, "\"al\" Tab Tab Enter", "albatrosy12"},
        {"no long names where the name is written", levelSetWrites, "\"al\" Tab Tab Enter", "alfa"},
        {"any case", menuLevelSets, "\"AL\" Tab Enter", "Alba"},
        {"empty text offers every name", menuLevelSets, "Tab Tab Tab Enter", "beta"},
        {"no match changes nothing", menuLevelSets, "\"zz\" Tab Tab Enter", "zz"},
        {"typing after a name goes on from it", menuLevelSets, "\"be\" Tab \"x\" Enter", "betax"},
        {"a key ends the round", menuLevelSets, "\"al\" Tab Backspace Backspace \"f\" Tab Enter",
         "alfa"},
        {"saved games", savedGames, "Tab Tab Enter", "zapis"},
        {"the exact name", savedGames, "\"zapis\" Tab Enter", "zapis"},
        {"without completion Tab is a character", NamePrompt, "\"al\" Tab Enter", "al\t"},
        {"the code prompt keeps Tab", EditorCodePrompt, "Tab Enter", "\t"},
    };
    for (const auto& c : cases) {
        typeKeys(keys(c.script));
        EXPECT_EQ(promptText(c.options), c.text) << c.label;
        // The prompt must take the whole script and end on its Enter; a key left over would also
        // run into the next case.
        EXPECT_FALSE(keyPressed()) << c.label;
        clearScreen();
    }
}

// The strip after a prompt that ended with `script`, before it is cleared.
Framebuffer stripAfter(const std::string& script) {
    // Starting from a clear screen, two results differ only by what the prompt drew. The text
    // entered is dropped, as the picture is what gets compared.
    clearScreen();
    typeKeys(keys(script));
    askInStrip(MenuLoadStrip, NameLabel, withCompletion(MenuNamePrompt, LevelSetExtension));
    setWholeScreenViewport();
    return framebuffer();
}

TEST_F(PromptCompletionTest, CompletedNameIsEchoedAsIfTyped) {
    const Framebuffer typed = stripAfter("\"alfa\" Enter");
    EXPECT_TRUE(stripAfter("\"al\" Tab Tab Enter") == typed);
    // Twelve letters echoed and nine taken back leave traces; the completed name does not.
    EXPECT_TRUE(stripAfter("\"abcdefghijkl\" Backspace Backspace Backspace Backspace Backspace "
                           "Backspace Backspace Backspace Backspace Backspace Tab Tab Enter") ==
                typed);
    // A Tab without a match must leave the screen alone as well as the text.
    EXPECT_TRUE(stripAfter("\"zz\" Tab Enter") == stripAfter("\"zz\" Enter"));
}

// The programs: a level set and a saved game reached by Tab load as if named in full.
class CompletionProgramTest : public PlatformTest {
  protected:
    // Writes a set of two cabins into the game directory. The scripts count on "pr" and "p"
    // completing to proba at the first Tab.
    void SetUp() override {
        PlatformTest::SetUp();
        const LevelSet written =
            levelSetOf({cabinFromRows({"@ES"}), cabinFromRows({"@o", "", "S.E", ".-"})});
        const fs::path set = game_.path() / "DANE" / "proba.gra";
        ASSERT_TRUE(writeLevelSetFile(written, set.string(), "proba.gra", false, "").written());
    }
    // Checks the exit code of each run. The runs of a test share game_, so a file saved by one can
    // be loaded by the next.
    RunResult run(const std::string& script, const std::string& arguments = "") {
        RunResult result = runProgram(game_.path(), script, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result;
    }
    GameDir game_;
};

TEST_F(CompletionProgramTest, CompletedNamesLoad) {
    // "Odczytaj" "pr" Tab, "Start", solve the first cabin, two steps, F9 "zapis".
    run(ToMenu + "Down Enter \"pr\" Tab Enter\nUp Enter\nRight\nRight Right\nF9 \"zapis\" Enter\n"
                 "Esc Esc\n");
    const fs::path saved = game_.path() / "DANE" / "zapis.sav";
    ASSERT_TRUE(fs::exists(saved)) << "the level set reached by Tab was played";

    const std::string continued = ToMenu + "Down Down Enter \"z\" Tab Enter\n";
    run(continued, "--linger 300 --screenshot tab.png");
    run(ToMenu + "Down Down Enter \"zapis\" Enter\n", "--linger 300 --screenshot typed.png");
    // "z" without Tab is not the name of the saved game, so this screen must differ. Otherwise two
    // failed loads that look alike would pass the comparison of tab and typed.
    run(ToMenu + "Down Down Enter \"z\" Enter\n", "--linger 300 --screenshot missing.png");
    const ScreenImage tab = readPng(game_.path() / "tab.png");
    ASSERT_EQ(tab.width, 640);
    EXPECT_EQ(tab.rgb, readPng(game_.path() / "typed.png").rgb);
    EXPECT_NE(tab.rgb, readPng(game_.path() / "missing.png").rgb);

    // The editor: F5 "p" Tab reads the set, F4 writes it again under another name.
    run(ToMenu + "Down Down Down Enter\nF5 \"p\" Tab Enter\nF4 \"kopia\" Enter\nEsc Esc\n");
    // Equal bytes show that the editor read the whole set, both cabins included, and changed
    // nothing in writing it.
    EXPECT_EQ(readBytes(game_.path() / "DANE" / "kopia.gra"),
              readBytes(game_.path() / "DANE" / "proba.gra"));
}

} // namespace
} // namespace kajuta::test
