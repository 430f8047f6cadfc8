// The shipped level sets against their solutions: every cabin is solved in the real game, the
// whole set plays from "Start" to "KONIEC", no set repeats a cabin, and each shows every tile.
#include "play_fixture.h"
#include "tool_test_support.h"

#include "controls/keyscript.h"

#include <algorithm>
#include <set>

namespace kajuta::test {
namespace {

// Ties each shipped level set to its solution fragments and checks both together. The text form of
// a set supplies the cabins for the count, repeat and tile checks, while its .gra file goes to the
// tool's check and verify commands. The fragments, sorted into cabin order, are passed to verify
// and also joined into one script for the real program. A ShippedSet parameter carries the names,
// cabin count and start keys, so the same tests run for both sets.
struct ShippedSet {
    std::string name;          // DANE/NAME.gra, data/levels/NAME.txt
    std::string solutions;     // the directory of NN.txt under data/solutions
    std::size_t cabins;        // how many the set holds
    std::string keysToStartIt; // from the menu to the first cabin's set-up
};

const ShippedSet DefaultSet{"morvi", "", 30, "+100 Enter\n"};
const ShippedSet SecondSet{"mistrz", "mistrz", 20, "Down Enter \"mistrz\" Enter\nUp Enter\n"};

// GoogleTest finds this by the type's namespace and prints the set's name for a parameter instead
// of its raw bytes.
void PrintTo(const ShippedSet& set, std::ostream* out) {
    *out << set.name;
}

fs::path levelSetFile(const ShippedSet& set) {
    return fs::path(KAJUTA_GAME_DIR) / "DANE" / (set.name + ".gra");
}

std::vector<TextCabin> cabinsOf(const ShippedSet& set) {
    const CabinTextResult parsed = shippedLevelSetText(set.name);
    EXPECT_FALSE(parsed.error.has_value()) << parsed.error.value_or("");
    return parsed.cabins;
}

// The solution fragments in cabin order: 01.txt, 02.txt, ...
std::vector<fs::path> solutionFiles(const ShippedSet& set) {
    std::vector<fs::path> files;
    const fs::path directory = fs::path(KAJUTA_SOURCE_DIR) / "data" / "solutions" / set.solutions;
    // Reads only the folder itself, not its subfolders, and skips files that do not end in .txt.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // A directory is listed in no fixed order. Two-digit names make the sorted order the cabin
    // order: 02.txt comes before 10.txt, which 2.txt would not.
    std::sort(files.begin(), files.end());
    return files;
}

class ShippedLevelSet : public ::testing::TestWithParam<ShippedSet> {};

TEST_P(ShippedLevelSet, OneFragmentPerCabinInOrderWithoutEscOrBackspace) {
    const std::vector<fs::path> files = solutionFiles(GetParam());
    ASSERT_EQ(files.size(), GetParam().cabins);
    ASSERT_EQ(cabinsOf(GetParam()).size(), GetParam().cabins);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Names count from 1 and are padded: index 8 gives 09.txt and index 9 gives 10.txt. A gap
        // in the numbering fails here even if the number of files is right.
        const std::string expectedName = (i < 9 ? "0" : "") + std::to_string(i + 1) + ".txt";
        EXPECT_EQ(files[i].filename().string(), expectedName);
        const ParsedScript script = parseKeyScript(readText(files[i]));
        ASSERT_FALSE(script.error.has_value()) << files[i] << ": " << script.error->message;
        EXPECT_FALSE(script.keys.empty()) << files[i];
        for (const ScriptKey& key : script.keys) {
            EXPECT_NE(key.key.code, KeyCode::Esc) << files[i] << " gives up nothing";
            EXPECT_NE(key.key.code, KeyCode::Backspace) << files[i] << " gives up nothing";
        }
    }
}

TEST_P(ShippedLevelSet, VerifySolvesEveryCabinInTheRealGame) {
    std::string arguments = "verify " + quoted(levelSetFile(GetParam()));
    for (const fs::path& file : solutionFiles(GetParam())) {
        arguments += " " + quoted(file);
    }
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::size_t solved = 0;
    while (std::getline(lines, line)) {
        // The counter moves on only at the line for the next cabin, so the order counts too. If
        // cabin 3 is not solved, the count stays at 2 whatever follows.
        if (line == "cabin " + std::to_string(solved + 1) + ": solved") {
            ++solved;
        }
    }
    EXPECT_EQ(solved, GetParam().cabins) << run.out;
}

// Kept apart from ShippedLevelSet because it needs the PlatformTest base; the parameter interface
// is therefore added by hand.
class ShippedLevelSetGame : public PlatformTest,
                            public ::testing::WithParamInterface<ShippedSet> {};

TEST_P(ShippedLevelSetGame, TheSolutionsPlayTheWholeSetFromStartToKoniec) {
    std::string script = ToMenu + GetParam().keysToStartIt;
    for (const fs::path& file : solutionFiles(GetParam())) {
        // The line break keeps the last key of one fragment from running into the first key of the
        // next.
        script += readText(file) + "\n";
    }
    GameDir game;
    const RunResult result =
        runProgram(game.path(), script, "--linger 5000 --screenshot koniec.png");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(boardShowsKoniec(readPng(game.path() / "koniec.png")))
        << "the board shows KONIEC after the last cabin";
}

TEST_P(ShippedLevelSet, PassesCheckAndRepeatsNoCabin) {
    const ToolRun check = runTool("check " + quoted(levelSetFile(GetParam())));
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    std::set<std::vector<std::uint8_t>> grids;
    for (const TextCabin& cabin : cabinsOf(GetParam())) {
        // Equal grids collapse into one set entry, so a single repeat among 30 cabins would leave
        // 29.
        grids.insert(std::vector<std::uint8_t>(cabin.grid.bytes.begin(), cabin.grid.bytes.end()));
    }
    EXPECT_EQ(grids.size(), GetParam().cabins) << "two cabins are the same";
}

// Between them a set's cabins use every tile the game has.
TEST_P(ShippedLevelSet, ShowsEveryTile) {
    std::set<TileCode> tiles;
    for (const TextCabin& cabin : cabinsOf(GetParam())) {
        tiles.insert(cabin.grid.bytes.begin(), cabin.grid.bytes.end());
    }
    // Walks the codes as consecutive numbers, so both ends must stay the first and last tile to be
    // shown.
    for (int tile = Wall; tile <= BrittleWall; ++tile) {
        EXPECT_TRUE(tiles.count(static_cast<TileCode>(tile))) << "tile " << tile;
    }
}

// Becomes part of the test name, so a set's name must be unique and use only letters, digits and
// underscores.
std::string setName(const ::testing::TestParamInfo<ShippedSet>& info) {
    return info.param.name;
}

// The two fixtures are instantiated separately; a new set has to be added to both lists.
INSTANTIATE_TEST_SUITE_P(Sets, ShippedLevelSet, ::testing::Values(DefaultSet, SecondSet), setName);
INSTANTIATE_TEST_SUITE_P(Sets, ShippedLevelSetGame, ::testing::Values(DefaultSet, SecondSet),
                         setName);

} // namespace
} // namespace kajuta::test
