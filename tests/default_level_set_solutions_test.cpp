// The default level set against its solutions in data/solutions/: every cabin is solved in
// the real game, the whole set plays from "Start" to "KONIEC", and the set shows every tile.
#include "play_fixture.h"
#include "tool_test_support.h"

#include "platform/keyscript.h"

#include <algorithm>
#include <set>

namespace kajuta::test {
namespace {

const fs::path DefaultSet = fs::path(KAJUTA_GAME_DIR) / "DANE" / "morvi.gra";
const fs::path DefaultSetSource = fs::path(KAJUTA_SOURCE_DIR) / "data" / "levels" / "morvi.txt";
const fs::path SolutionDirectory = fs::path(KAJUTA_SOURCE_DIR) / "data" / "solutions";
constexpr std::size_t CabinsInTheSet = 30;

// Reads the text source, not the built .gra file. A parse error fails the calling test without
// stopping it, so callers still get whatever cabins were parsed.
std::vector<TextCabin> defaultCabins() {
    const CabinTextResult parsed = parseCabinText(readText(DefaultSetSource));
    EXPECT_FALSE(parsed.error.has_value()) << parsed.error.value_or("");
    return parsed.cabins;
}

// The solution fragments in cabin order: 01.txt, 02.txt, ...
std::vector<fs::path> solutionFiles() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(SolutionDirectory)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // directory_iterator promises no order, and the fragments have to follow the cabins. Sorting
    // by path is enough because the names are zero-padded: 09.txt comes before 10.txt.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DefaultLevelSetSolutions, OneFragmentPerCabinInOrderWithoutEscOrBackspace) {
    const std::vector<fs::path> files = solutionFiles();
    // Fatal, because the loop below derives each expected name from the index alone.
    ASSERT_EQ(files.size(), CabinsInTheSet);
    ASSERT_EQ(defaultCabins().size(), CabinsInTheSet);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Index 8 gives "09.txt" and index 9 gives "10.txt", so a gap in the numbering shows up as
        // a wrong name from that point on.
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

TEST(DefaultLevelSetSolutions, VerifySolvesEveryCabinInTheRealGame) {
    std::string arguments = "verify " + quoted(DefaultSet);
    for (const fs::path& file : solutionFiles()) {
        arguments += " " + quoted(file);
    }
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::size_t solved = 0;
    while (std::getline(lines, line)) {
        // Only the line for the next expected cabin counts. If cabin 7 is not reported solved, the
        // count stays at 6 and no later line matches, so the total also proves the order.
        if (line == "cabin " + std::to_string(solved + 1) + ": solved") {
            ++solved;
        }
    }
    EXPECT_EQ(solved, CabinsInTheSet) << run.out;
}

class DefaultLevelSetGame : public PlatformTest {};

TEST_F(DefaultLevelSetGame, TheSolutionsPlayTheWholeSetFromStartToKoniec) {
    std::string script = ToMenu + "+100 Enter\n";
    for (const fs::path& file : solutionFiles()) {
        // The newline keeps the last word of one fragment from running into the first word of the
        // next.
        script += readText(file) + "\n";
    }
    GameDir game;
    const RunResult result =
        runProgram(game.path(), script, "--linger 5000 --screenshot koniec.png");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const ScreenImage koniec = readPng(game.path() / "koniec.png");
    ASSERT_EQ(koniec.width, 640);

    // The expected picture is drawn in the test's own process with the graphics calls, then
    // compared with the screenshot the separate program run left behind.
    clearScreen();
    setTextStyle(1, 0, 3);
    drawText(300, 200, "KONIEC");
    bool same = true;
    // These bounds are the board alone: 22 columns of 20 pixels from x = 180 end at 619, and 14
    // rows from y = 20 end at 299. The comparison stops at the first differing pixel.
    for (int y = 20; y <= 299 && same; ++y) {
        for (int x = 180; x <= 619 && same; ++x) {
            same = colourAt(koniec, x, y) == getPixel(x, y);
        }
    }
    EXPECT_TRUE(same) << "the board shows KONIEC after the last cabin";
}

TEST(DefaultLevelSet, PassesCheckShowsEveryTileAndRepeatsNoCabin) {
    // The tool checks the built file, while the tiles and grids below come from the text source.
    const ToolRun check = runTool("check " + quoted(DefaultSet));
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;

    const std::vector<TextCabin> cabins = defaultCabins();
    std::set<TileCode> tiles;
    std::set<std::vector<std::uint8_t>> grids;
    for (const TextCabin& cabin : cabins) {
        tiles.insert(cabin.grid.bytes.begin(), cabin.grid.bytes.end());
        grids.insert(std::vector<std::uint8_t>(cabin.grid.bytes.begin(), cabin.grid.bytes.end()));
    }
    // Walks the tile codes as consecutive numbers from Wall to BrittleWall; each must occur in at
    // least one cabin.
    for (int tile = Wall; tile <= BrittleWall; ++tile) {
        EXPECT_TRUE(tiles.count(static_cast<TileCode>(tile))) << "tile " << tile;
    }
    // The set merges equal grids, so one repeated cabin among 30 leaves 29. Names are not
    // compared.
    EXPECT_EQ(grids.size(), cabins.size()) << "two cabins are the same";
}

} // namespace
} // namespace kajuta::test
