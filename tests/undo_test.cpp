// The undo key through the real program: after a push, a jump, a shot that sets off a chain
// and a pull, the game saved with F9 is byte for byte the game saved before that key; fifty
// keys taken back give the cabin's set-up; undo = off leaves the key doing nothing; a
// recording holds the key and replays the same game.
#include "play_fixture.h"

namespace kajuta::test {
namespace {

class UndoTest : public PlatformTest {
  protected:
    // The level set "proba" of one cabin, read with "Odczytaj", then "Start".
    void writeSet(const std::vector<std::string>& rows) { writeFixtureSet(game_.path(), {rows}); }
    RunResult run(const std::string& playKeys, const std::string& arguments = "") {
        RunResult result = runProgram(
            game_.path(), ToMenu + "Down Enter \"proba\" Enter\nUp Enter\n" + playKeys, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result;
    }
    std::vector<std::uint8_t> saved(const std::string& name) const {
        return readBytes(game_.path() / "DANE" / (name + ".sav"));
    }
    const fs::path& dir() const { return game_.path(); }

  private:
    GameDir game_;
};

struct UndoCase {
    const char* name;
    std::vector<std::string> cabin;
    const char* before; // keys that lead to the state the key is taken back to
    const char* key;    // the key taken back, and the keys of the time it needs
};

class UndoOneKeyTest : public UndoTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoOneKeyTest, SavedGameAfterUndoIsTheOneSavedBeforeTheKey) {
    const UndoCase& c = GetParam();
    writeSet(c.cabin);
    run(std::string(c.before) + "\nF9 \"przed\" Enter\n" + c.key + "\n+800 F9 \"po\" Enter\n" +
        "u\n+50 F9 \"cofniete\" Enter\n");
    const std::vector<std::uint8_t> before = saved("przed");
    ASSERT_EQ(before.size(), 322u);
    EXPECT_NE(saved("po"), before) << "the key changed the cabin";
    EXPECT_EQ(saved("cofniete"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UndoOneKeyTest,
    ::testing::Values(
        UndoCase{"Push", {".@-.", "S...E"}, "Down Up", "Right"},
        UndoCase{"Jump", {"@T...T"}, "Right", "Space"},
        UndoCase{"ShotThatSetsOffAChain", {"@..X.", "...X%", "...XX%", "A"}, "Down Up", "d"},
        UndoCase{"Pull", {"@", "......>", "", "o"}, "Right Left", "Down"},
        UndoCase{"Vial", {"@o.", "", "o"}, "", "Right"}),
    [](const ::testing::TestParamInfo<UndoCase>& param) { return std::string(param.param.name); });

// The keys of a walk over the cabin: steps, pushes, shots and jumps, fifty of them.
std::string fiftyKeys() {
    const char* words[] = {"Right", "Right", "Down",  "d",     "Right", "Down",  "Space",
                           "Left",  "Up",    "s",     "Left",  "Down",  "Right", "Right",
                           "w",     "Up",    "Space", "Right", "Down",  "Down",  "a"};
    std::string keys;
    for (int i = 0; i < 50; ++i) {
        keys += std::string(words[i % std::size(words)]) + (i % 5 == 4 ? "\n+40 " : " ");
    }
    return keys + "\n";
}

const std::vector<std::string> BusyCabin = {"@.-.T.o..", ".X.|..-..", "..o.%.XX.", "S...T..E.",
                                            ".r-..J.A."};

TEST_F(UndoTest, FiftyKeysAndFiftyUndosGiveTheSetUp) {
    writeSet(BusyCabin);
    std::string undos;
    for (int i = 0; i < 50; ++i) {
        undos += "u ";
    }
    run("F9 \"start\" Enter\n", "--linger 300 --screenshot start.png");
    run(fiftyKeys() + "+500 F9 \"po\" Enter\n" + undos + "\n+50 F9 \"cofniete\" Enter\n",
        "--linger 300 --screenshot undone.png");
    EXPECT_NE(saved("po"), saved("start"));
    EXPECT_EQ(saved("cofniete"), saved("start"));
    const ScreenImage start = readPng(dir() / "start.png");
    const ScreenImage undone = readPng(dir() / "undone.png");
    ASSERT_EQ(start.width, 640);
    ASSERT_EQ(undone.width, 640);
    int differing = 0;
    for (int y = 20; y < 300; ++y) {
        for (int x = 180; x < 620; ++x) {
            differing += colourAt(start, x, y) != colourAt(undone, x, y) ? 1 : 0;
        }
    }
    // The exit shows closed at the set-up and again once every key is taken back.
    EXPECT_EQ(differing, 0) << "the board shows the set-up again";
}

TEST_F(UndoTest, UndoOffInTheSettingsLeavesTheKeyDoingNothing) {
    writeSet({".@-.", "S...E"});
    fs::create_directories(dir() / "config" / "kajuta");
    writeText(dir() / "config" / "kajuta" / "kajuta.ini", "undo = off\n");
    run("Right\nF9 \"po\" Enter\nu\n+50 F9 \"cofniete\" Enter\n");
    EXPECT_EQ(saved("cofniete"), saved("po"));
}

TEST_F(UndoTest, TheKeyMovedInTheSettingsTakesBackAndUDoesNothing) {
    writeSet({".@-.", "S...E"});
    fs::create_directories(dir() / "config" / "kajuta");
    writeText(dir() / "config" / "kajuta" / "kajuta.ini", "key-undo = z\n");
    run("F9 \"przed\" Enter\nRight\nF9 \"po\" Enter\nu\n+50 F9 \"u\" Enter\nz\n+50 F9 \"z\" "
        "Enter\n");
    EXPECT_EQ(saved("u"), saved("po"));
    EXPECT_EQ(saved("z"), saved("przed"));
}

TEST_F(UndoTest, ARecordingHoldsTheKeyAndReplaysTheSameGame) {
    writeSet(BusyCabin);
    run(fiftyKeys() + "u u u\n+300 Right u d\n+30 u\n",
        "--record rec.txt --linger 500 --screenshot recorded.png");
    EXPECT_NE(readText(dir() / "rec.txt").find(" u\n"), std::string::npos);
    const RunResult replay =
        runProgram(dir(), readText(dir() / "rec.txt"), "--linger 500 --screenshot replayed.png");
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(readBytes(dir() / "replayed.png"), readBytes(dir() / "recorded.png"));
}

} // namespace
} // namespace kajuta::test
