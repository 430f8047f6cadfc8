// The player's progress: its text form read back to the same progress, faulty files set
// aside with one warning, and through the real program the cabins a game solves, the cabin
// list of F2 that plays from a chosen cabin, and watching a solution from the list.
#include "play_fixture.h"

#include "files/progress.h"
#include "game/shipped_solutions.h"
#include "kajuta_tool_common.h"

namespace kajuta::test {
namespace {

// Builds progress that stretches the text form: a set name of two words, the highest cabin number
// 255, a cabin solved with no keys kept, keys given by character and by scan code, and a set with
// an empty name and no cabins.
Progress sampleProgress() {
    Progress progress;
    SetProgress& set = progress.sets["0123456789abcdef"];
    set.name = "moj zestaw";
    // The fields are fewest keys, shortest time in ms, hints used and the solution. The count says
    // 3 while two keys are listed, and both must come back as written, so the parser may not work
    // one out from the other.
    set.cabins[1] = {3, 1500, false, {{12, {0, ScanCode::Up}}, {113, {KeyCode::Space, 0}}}};
    set.cabins[7] = {0, 0, true, {}};
    // The ':' key is the same character that stands between the time and the key in the text, as
    // in "5:Up", so reading must not take it for a second separator.
    set.cabins[255] = {1, 1, false, {{2, {':', 0}}, {3, {'u', 0}}, {4, {0, ScanCode::F9}}}};
    progress.sets["fedcba9876543210"].name = "";
    return progress;
}

TEST(ProgressTest, TheTextFormReadsBackToTheSameProgress) {
    const Progress progress = sampleProgress();
    const std::optional<Progress> read = parseProgress(progressText(progress));
    ASSERT_TRUE(read.has_value()) << progressText(progress);
    EXPECT_EQ(*read, progress) << progressText(progress);
}

struct FaultyProgress {
    const char* text;
    int line;
};

class FaultyProgressTest : public ::testing::TestWithParam<FaultyProgress> {};

TEST_P(FaultyProgressTest, IsRefusedNamingTheLine) {
    ProgressFault fault;
    EXPECT_FALSE(parseProgress(GetParam().text, &fault).has_value());
    EXPECT_EQ(fault.line, GetParam().line) << fault.message;
}

// The cases in order: a cabin before any set header, a hash that is too short, a hash with a
// letter that is no hex digit, cabin numbers 0 and 256 on either side of the range 1 to 255, a key
// count that is no number, a hint word other than yes or no, a key without its colon, and an
// unknown key name.
INSTANTIATE_TEST_SUITE_P(
    Texts, FaultyProgressTest,
    ::testing::Values(
        FaultyProgress{"cabin 1 = keys 1 ms 1 hints no solution\n", 1},
        FaultyProgress{"# c\n[set 0123 x]\n", 2}, FaultyProgress{"[set 0123456789abcdeg x]\n", 1},
        FaultyProgress{"[set 0123456789abcdef x]\ncabin 0 = keys 1 ms 1 hints no solution\n", 2},
        FaultyProgress{"[set 0123456789abcdef x]\ncabin 256 = keys 1 ms 1 hints no solution\n", 2},
        FaultyProgress{"[set 0123456789abcdef x]\ncabin 1 = keys x ms 1 hints no solution\n", 2},
        FaultyProgress{"[set 0123456789abcdef x]\ncabin 1 = keys 1 ms 1 hints maybe solution\n", 2},
        FaultyProgress{"[set 0123456789abcdef x]\ncabin 1 = keys 1 ms 1 hints no solution 5Up\n",
                       2},
        FaultyProgress{"[set 0123456789abcdef x]\ncabin 1 = keys 1 ms 1 hints no solution 5:Upp\n",
                       2},
        FaultyProgress{"[set 0123456789abcdef x]\n\ngarbage\n", 3}));

TEST(ProgressTest, ASolveKeepsTheFewestKeysTheShortestTimeAndHintsOnlyWhileEverySolveHadOne) {
    Progress progress;
    const std::vector<PlayedKey> longer = {{1, {0, ScanCode::Up}}, {2, {0, ScanCode::Up}}};
    const std::vector<PlayedKey> shorter = {{5, {0, ScanCode::Down}}};
    recordSolved(progress, "h", "a", 2, {2, 900, true, longer});
    // One key beats two, but 1200 ms does not beat 900. The kept record therefore mixes both
    // solves: the count and solution of the second with the time of the first.
    recordSolved(progress, "h", "a", 2, {1, 1200, true, shorter});
    // This is a copy, so it has to be fetched again after the next recordSolved to show what that
    // call changed.
    CabinProgress kept = progress.sets["h"].cabins[2];
    EXPECT_EQ(kept.fewestKeys, 1u);
    EXPECT_EQ(kept.solution, shorter);
    EXPECT_EQ(kept.shortestMs, 900u);
    EXPECT_TRUE(kept.hintsUsed);
    // Worse in keys and time, this solve may only clear the hint flag and replace the set's name
    // "a" with "b".
    recordSolved(progress, "h", "b", 2, {3, 2000, false, longer});
    kept = progress.sets["h"].cabins[2];
    EXPECT_FALSE(kept.hintsUsed) << "solved once without a hint";
    EXPECT_EQ(kept.fewestKeys, 1u);
    EXPECT_EQ(progress.sets["h"].name, "b");
    // A solve with no keys and no time still counts. The highest solved is 4 although cabin 3 has
    // no entry, so it is the largest number and not a count.
    recordSolved(progress, "h", "b", 4, {0, 0, false, {}});
    EXPECT_EQ(progress.sets["h"].highestSolved(), 4) << "solved from a saved game";
}

// The order and the number of cabins both change the hash, while equal cabins give an equal one.
// Its 16 characters are the length of the hash in a set header of the progress file.
TEST(ProgressTest, TheHashTellsSetsApartByTheirCabins) {
    const CabinGrid a = cabinFromRows({"@ES"}).cells;
    const CabinGrid b = cabinFromRows({"@.ES"}).cells;
    EXPECT_EQ(levelSetHash({a, b}), levelSetHash({a, b}));
    EXPECT_NE(levelSetHash({a, b}), levelSetHash({b, a}));
    EXPECT_NE(levelSetHash({a}), levelSetHash({a, b}));
    EXPECT_EQ(levelSetHash({a}).size(), 16u);
}

const std::vector<std::string> FirstCabin = {"@ES"};
const std::vector<std::string> SecondCabin = {"@o", "", "S.E", ".-"};
const std::vector<std::string> ThirdCabin = {"@.T", "", "..T.SE"};
const std::string SolveFirst = "Right\n";
// Ten keys, all sent without a pause; the tests below rely on this number.
const std::string SolveSecond = "Right Right Down Down Down Down Left Up Right Up\n";
// The same keys half a second apart: a watch of them lasts some five seconds at 1x.
const std::string SolveSecondSlowly =
    "Right\n+500 Right\n+500 Down\n+500 Down\n+500 Down\n+500 Down\n+500 Left\n+500 Up\n"
    "+500 Right\n+500 Up\n";
// Loads the set "proba" through the menu's second entry. The final Up returns to "Start", so an
// Enter added after this begins the game and F2 opens the list.
const std::string LoadSet = ToMenu + "Down Enter \"proba\" Enter\nUp\n";

// Runs the real program in one game directory per test. Runs within a test share that directory,
// so progress saved by one is what the next starts from, and their order matters.
class ProgressProgramTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        writeFixtureSet(game_.path(), {FirstCabin, SecondCabin, ThirdCabin});
    }
    // Names the progress file explicitly, because a headless run without the option keeps none.
    RunResult run(const std::string& script, const std::string& arguments = "") {
        RunResult result = runProgram(game_.path(), script, "--progress progress.ini " + arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result;
    }
    // Takes the screen lingerMs after the script. It goes through run, so a script that solves a
    // cabin also changes the progress file for later shots.
    ScreenImage shot(const std::string& script, int lingerMs) {
        run(script, "--linger " + std::to_string(lingerMs) + " --screenshot shot.png");
        return readPng(game_.path() / "shot.png");
    }
    std::string progressFile() const { return readText(game_.path() / "progress.ini"); }
    fs::path path(const std::string& name) const { return game_.path() / name; }
    // The cabins must stand in the order SetUp writes them, since the hash depends on it.
    static std::string setHash() {
        return levelSetHash({cabinFromRows(FirstCabin).cells, cabinFromRows(SecondCabin).cells,
                             cabinFromRows(ThirdCabin).cells});
    }

  private:
    GameDir game_;
};

TEST_F(ProgressProgramTest, AGameKeepsEveryCabinItSolvesUnderTheSetsHash) {
    // The h comes 300 ms after the first solve, while the wipe still runs, yet counts for cabin 2:
    // h and ten keys make 11. The solving keys follow at 300 + 3000 = 3300 ms, and less the 1600
    // ms before the set-up that leaves about 1700, inside the bounds below.
    run(LoadSet + "Enter\n" + SolveFirst + "+300 h\n+3000 " + SolveSecond + "+3000 Esc\n");
    const std::optional<Progress> progress = parseProgress(progressFile());
    ASSERT_TRUE(progress.has_value()) << progressFile();
    ASSERT_EQ(progress->sets.count(setHash()), 1u) << progressFile();
    const SetProgress& set = progress->sets.at(setHash());
    EXPECT_EQ(set.name, "proba");
    ASSERT_EQ(set.cabins.size(), 2u);
    EXPECT_EQ(set.cabins.at(1).fewestKeys, 1u);
    EXPECT_FALSE(set.cabins.at(1).hintsUsed);
    EXPECT_EQ(set.cabins.at(2).fewestKeys, 11u) << "the hint key counts too";
    EXPECT_TRUE(set.cabins.at(2).hintsUsed);
    // From the set-up after the wipe (1.6 s after the first cabin) to the last key, at 3.3 s.
    EXPECT_GT(set.cabins.at(2).shortestMs, 1500u);
    EXPECT_LT(set.cabins.at(2).shortestMs, 2000u);
    EXPECT_EQ(set.cabins.at(2).solution.size(), 11u);
}

TEST_F(ProgressProgramTest, WithoutTheOptionAHeadlessRunKeepsNoProgress) {
    // Calls runProgram directly, because run would add the option whose absence is tested.
    const RunResult result = runProgram(path(""), LoadSet + "Enter\n" + SolveFirst);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(fs::exists(path("progress.ini")));
}

TEST_F(ProgressProgramTest, ADamagedFileIsSetAsideWithOneWarningAndPlayGoesOn) {
    writeText(path("progress.ini"), "this is no progress\n");
    const RunResult result = run(LoadSet + "Enter\n" + SolveFirst + "+2500 Esc\n");
    EXPECT_NE(result.output.find("set aside"), std::string::npos) << result.output;
    // The first and the last find agree only when the words appear once.
    EXPECT_EQ(result.output.find("set aside"), result.output.rfind("set aside"));
    EXPECT_EQ(readText(path("progress.ini.damaged")), "this is no progress\n");
    const std::optional<Progress> progress = parseProgress(progressFile());
    ASSERT_TRUE(progress.has_value());
    // The new file starts from nothing and holds just the cabin solved in this run.
    EXPECT_EQ(progress->sets.at(setHash()).cabins.size(), 1u);
}

TEST_F(ProgressProgramTest, TheCabinListOpensUpToOnePastTheHighestSolvedAndPlaysFromThere) {
    run(LoadSet + "Enter\n" + SolveFirst + "+2500 Esc\n");
    const ScreenImage menu = shot(LoadSet, 300);
    const ScreenImage list = shot(LoadSet + "F2\n", 300);
    EXPECT_GT(pixelsDiffering(menu, list), 20000) << "the framed list over the screen";
    EXPECT_EQ(pixelsDiffering(shot(LoadSet + "F2 Esc\n", 300), menu), 0)
        << "Esc puts the menu back as it was";
    // Both shots press Down, so whatever Down itself changes cancels out and only the effect of
    // Enter is compared.
    EXPECT_EQ(
        pixelsDiffering(shot(LoadSet + "F2 Down Enter\n", 300), shot(LoadSet + "F2 Down\n", 300)),
        0)
        << "cabin 3 is not open: Enter does nothing";
    // Cabin 2, the first not solved, is highlighted: Enter plays it, and solving it goes on
    // to cabin 3, as a game from "Start" does.
    const ScreenImage second = shot(LoadSet + "F2 Enter\n", 300);
    // The 2500 ms outlast the wipe, so the screen shows cabin 2 set up and waiting, as it is when
    // played from the list.
    const ScreenImage fromStart = shot(LoadSet + "Enter\n" + SolveFirst, 2500);
    EXPECT_EQ(pixelsDiffering(second, fromStart), 0);
    // This shot solves cabin 2 and saves that, after which F2 would highlight cabin 3. The shot of
    // cabin 2 from the list must therefore be taken before it.
    const ScreenImage third = shot(LoadSet + "F2 Enter\n+300 " + SolveSecond, 2500);
    const ScreenImage thirdFromStart =
        shot(LoadSet + "Enter\n" + SolveFirst + "+2500 " + SolveSecond, 2500);
    EXPECT_EQ(pixelsDiffering(third, thirdFromStart), 0);
}

TEST_F(ProgressProgramTest, WatchingPlaysTheBestSolutionAndChangesNothing) {
    run(LoadSet + "Enter\n" + SolveFirst + "+2500 " + SolveSecond + "+2500 Esc\n");
    const std::string before = progressFile();
    // With cabins 1 and 2 solved the list opens on cabin 3, so Up moves to cabin 2, whose solution
    // is watched.
    const ScreenImage list = shot(LoadSet + "F2 Up\n", 300);
    const ScreenImage watching = shot(LoadSet + "F2 Up v\n", 200);
    EXPECT_GT(pixelsDiffering(watching, list), 20000) << "the board instead of the list";
    EXPECT_EQ(pixelsDiffering(shot(LoadSet + "F2 Up v\n+200 x\n", 300), list), 0)
        << "a key stops the watching, and the list comes back";
    EXPECT_EQ(pixelsDiffering(shot(LoadSet + "F2 Up v\n", 8000), list), 0)
        << "after the solution the list comes back";
    // Compares the whole text, so a watched solution that was recorded as a solve would show here.
    EXPECT_EQ(progressFile(), before);
    EXPECT_FALSE(fs::exists(path("DANE/proba.sav")));
}

TEST_F(ProgressProgramTest, PlusWatchesFasterAndMinusSlower) {
    // Nine gaps of 500 ms spread the keys over 4.5 s, which is far more than the 1.5 s waited
    // below at normal speed.
    run(LoadSet + "Enter\n" + SolveFirst + "+2500 " + SolveSecondSlowly + "+2500 Esc\n");
    const ScreenImage list = shot(LoadSet + "F2 Up\n", 300);
    EXPECT_NE(pixelsDiffering(shot(LoadSet + "F2 Up v\n", 1500), list), 0) << "still watching";
    // Each plus doubles the speed: 2 x 2 x 2 = 8, and 4.5 s shrinks to about 0.6 s. Three minuses
    // undo it, so the watch is still running at 1.5 s.
    EXPECT_EQ(pixelsDiffering(shot(LoadSet + "F2 Up v + + +\n", 1500), list), 0)
        << "at eight times the speed the five seconds are over";
    EXPECT_NE(pixelsDiffering(shot(LoadSet + "F2 Up v + + + - - -\n", 1500), list), 0);
    EXPECT_EQ(pixelsDiffering(shot(LoadSet + "F2 Up v\n", 7000), list), 0);
}

// The shipped sets as the game directory holds them have a solution for every cabin; a set
// changed in one cabin is no longer one of them.
TEST(ShippedSolutionTest, EveryCabinOfTheShippedSetsHasOneAndOtherSetsNone) {
    for (const auto& [file, cabins] : {std::pair{"morvi.gra", 30}, std::pair{"mistrz.gra", 20}}) {
        const std::optional<tool::LevelSetFile> set =
            tool::loadLevelSetFile(std::string(KAJUTA_GAME_DIR) + "/DANE/" + file);
        ASSERT_TRUE(set.has_value()) << file;
        // Only the first count grids belong to the set; hashing the rest of the array as well
        // would give another hash.
        std::vector<CabinGrid> grids(set->contents.grids.begin(),
                                     set->contents.grids.begin() + set->contents.count);
        const std::string hash = levelSetHash(grids);
        for (int number = 1; number <= cabins; ++number) {
            const std::optional<std::vector<ScriptKey>> keys = shippedSolution(hash, number);
            ASSERT_TRUE(keys.has_value()) << file << " " << number;
            EXPECT_EQ(keys->front().timeMicros, 0u) << "times from the first key";
        }
        EXPECT_FALSE(shippedSolution(hash, cabins + 1).has_value());
        // Swaps Wall for Empty and turns anything else into Wall, so the byte changes whatever it
        // held.
        grids.front().bytes[0] = grids.front().bytes[0] == Wall ? Empty : Wall;
        EXPECT_FALSE(shippedSolution(levelSetHash(grids), 1).has_value()) << "a changed set";
    }
}

// The default set, read at start: v watches the shipped solution of the first cabin, which
// solves it at once, and the list comes back; in a set of the player's own, v on a cabin
// not solved does nothing.
TEST_F(ProgressProgramTest, VOnACabinOfTheShippedSetsWatchesItsShippedSolution) {
    const ScreenImage list = shot(ToMenu + "F2\n", 300);
    // The shot comes after only 30 ms because the solution ends so soon that a longer wait would
    // find the list back.
    EXPECT_GT(pixelsDiffering(shot(ToMenu + "F2 v\n", 30), list), 20000) << "watching";
    EXPECT_EQ(pixelsDiffering(shot(ToMenu + "F2 v\n", 1000), list), 0)
        << "solved well before the two seconds after the last key";
    // No game was played in this directory, so the player's own set has no solution to watch.
    const ScreenImage own = shot(LoadSet + "F2\n", 300);
    EXPECT_EQ(pixelsDiffering(shot(LoadSet + "F2 v\n", 30), own), 0);
}

} // namespace
} // namespace kajuta::test
