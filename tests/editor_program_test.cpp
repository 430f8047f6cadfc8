// The editor end to end: the real program from a key script, the level-set files it writes
// checked byte for byte, and its screenshots.
#include "files/level_set.h"
#include "model/cabin.h"
#include "test_support.h"

#include <array>
#include <cstdlib>

namespace kajuta::test {
namespace {

const std::string ToEditor = "Down Down Down Enter\n";

struct Placement {
    int column;
    int row;
    int entry; // 1..20 a tile, 21 the erase tool
};

// Keys that walk the cursor and the palette from where the previous placements left them
// and press Space for each placement. Starts from cell (1, 1) and entry 1.
class PlacementScript {
  public:
    std::string place(const std::vector<Placement>& placements) {
        std::string script;
        for (const Placement& p : placements) {
            script += repeat(p.column - column_, "Right", "Left");
            script += repeat(p.row - row_, "Down", "Up");
            script += repeat(p.entry - entry_, "a", "q");
            script += "Space\n";
            column_ = p.column;
            row_ = p.row;
            entry_ = p.entry;
        }
        return script;
    }
    // Back to cell (1, 1), as after F5.
    void cursorHome() { column_ = row_ = 1; }

  private:
    static std::string repeat(int steps, const char* forward, const char* back) {
        std::string keys;
        for (int i = 0; i < std::abs(steps); ++i) {
            keys += std::string(steps > 0 ? forward : back) + " ";
        }
        return keys;
    }
    int column_ = 1;
    int row_ = 1;
    int entry_ = 1;
};

void apply(CabinGrid& grid, const std::vector<Placement>& placements) {
    for (const Placement& p : placements) {
        grid.bytes[static_cast<std::size_t>(gridOffset(p.column, p.row))] =
            static_cast<TileCode>(p.entry == EraseTool ? Empty : p.entry);
    }
}

// The text typed at a prompt, then Enter.
std::string typed(const std::string& text) {
    std::string quoted;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return "\"" + quoted + "\" Enter\n";
}

std::string saveAs(const std::string& name) {
    return "F4 " + typed(name);
}

Bytes dataFile(const GameDir& game, const std::string& name) {
    const fs::path file = game.path() / "DANE" / name;
    return fs::exists(file) ? readBytes(file) : Bytes{};
}

// The header characters, unscrambled.
LevelSetHeader headerOf(const Bytes& file) {
    LevelSetHeader header{};
    std::copy_n(file.begin() + 1, HeaderCharacters, header.begin());
    unscrambleHeader(header);
    return header;
}

std::string storedCode(const Bytes& file) {
    const LevelSetHeader header = headerOf(file);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 3), "KOD");
    return std::string(header.begin() + 4, header.begin() + 4 + header[3]);
}

std::uint8_t morviReservedByte(const GameDir& game) {
    return dataFile(game, "morvi.gra").at(12);
}

// What a file of these grids must hold byte for byte, with the open header.
Bytes openLevelSet(const GameDir& game, const std::vector<CabinGrid>& grids) {
    Bytes bytes = {10};
    const std::string header = std::string("NIE") + char(6) + "MorviK";
    LevelSetHeader scrambled{};
    std::copy(header.begin(), header.end(), scrambled.begin());
    scrambleHeader(scrambled);
    bytes.insert(bytes.end(), scrambled.begin(), scrambled.end());
    bytes.push_back(static_cast<std::uint8_t>(grids.size()));
    bytes.push_back(morviReservedByte(game));
    for (const CabinGrid& grid : grids) {
        bytes.insert(bytes.end(), grid.bytes.begin(), grid.bytes.end());
    }
    return bytes;
}

std::vector<CabinGrid> gridsOf(const Bytes& file) {
    std::vector<CabinGrid> grids;
    for (std::size_t at = LevelSetPrefixBytes; at + GridBytes <= file.size(); at += GridBytes) {
        CabinGrid grid;
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), GridBytes, grid.bytes.begin());
        grids.push_back(grid);
    }
    return grids;
}

// Runs the program into the editor with `script` and leaves its last screen in `shot`.
// Every run ends in a read with no key left.
RunResult runEditorScript(const GameDir& game, const std::string& script,
                          const std::string& shot = "") {
    const std::string arguments =
        "--linger 100000" + (shot.empty() ? std::string() : " --screenshot " + shot);
    RunResult run = runProgram(game.path(), ToMenu + ToEditor + script, arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run;
}

ScreenImage shotOf(const GameDir& game, const std::string& shot) {
    ScreenImage image = readPng(game.path() / shot);
    EXPECT_EQ(image.width, 640) << shot;
    return image;
}

bool sameRegion(const ScreenImage& a, const ScreenImage& b, int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            if (colourAt(a, x, y) != colourAt(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

bool anyColourIn(const ScreenImage& image, int x1, int y1, int x2, int y2, int colour) {
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            if (colourAt(image, x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// The prompt box (180, 400)-(630, 440) shows nothing.
bool promptBoxClear(const ScreenImage& image) {
    return !anyColourIn(image, 180, 400, 630, 439, 15);
}

// The body of a message or question box at (150, 150) is on the screen.
bool boxShown(const ScreenImage& image) {
    return colourAt(image, 143, 143) == 15 && colourAt(image, 150, 150) == 15 &&
           colourAt(image, 144, 144) == 8;
}

const std::vector<Placement> EveryTile = {
    {1, 1, 1},  {22, 14, 2},  {22, 1, 3},   {1, 14, 4},   {2, 1, 5},    {1, 2, 6},    {11, 7, 7},
    {12, 7, 8}, {3, 9, 9},    {20, 13, 10}, {5, 5, 11},   {6, 5, 12},   {7, 5, 13},   {8, 5, 14},
    {9, 5, 15}, {10, 10, 16}, {11, 11, 17}, {12, 12, 18}, {13, 13, 19}, {14, 14, 20}, {4, 4, 3},
    {4, 4, 21}, {12, 7, 21},  {12, 7, 5},   {2, 1, 20},
};

TEST(EditorProgramTest, TilesPlacedOneByOneAreStoredAtTheirGridOffsets) {
    GameDir game;
    PlacementScript keys;
    runEditorScript(game, keys.place(EveryTile) + saveAs("one"));
    CabinGrid grid;
    apply(grid, EveryTile);
    const Bytes file = dataFile(game, "one.gra");
    ASSERT_EQ(file.size(), 13u + 308u);
    EXPECT_EQ(file, openLevelSet(game, {grid}));
    EXPECT_EQ(file[13 + 14 * (22 - 1) + (14 - 1)], Vial) << "cell (22, 14) is the last byte";
    EXPECT_EQ(file[13 + 14 * (2 - 1) + (1 - 1)], BrittleWall);
    EXPECT_EQ(file[13 + 14 * (4 - 1) + (4 - 1)], Empty) << "erased";
}

TEST(EditorProgramTest, CabinsAreStoredInListOrderWhereverTheyWereAdded) {
    GameDir game;
    // Five cabins with a tile each, then F1 with cabin 2 on display: it becomes cabin 6.
    std::vector<CabinGrid> grids(6);
    std::string script;
    PlacementScript keys;
    for (int n = 0; n < 5; ++n) {
        const std::vector<Placement> tile = {{n + 1, n + 1, n + 1}};
        apply(grids[static_cast<std::size_t>(n)], tile);
        script += keys.place(tile) + (n < 4 ? "F1\n" : "");
    }
    script += "F3 F3 F3\n";
    runEditorScript(game, script + saveAs("five"));
    const std::vector<Placement> sixth = {{22, 14, 20}};
    apply(grids[5], sixth);
    runEditorScript(game, script + "F1 F2\n" + keys.place(sixth) + saveAs("six"));
    EXPECT_EQ(dataFile(game, "five.gra"), openLevelSet(game, {grids.begin(), grids.begin() + 5}));
    EXPECT_EQ(dataFile(game, "six.gra"), openLevelSet(game, grids));
    // Three cabins: F1 twice. F2 on the last and F3 on the first change nothing.
    const std::string three = "Space F1 Right Space F1 Right Right Space\n";
    runEditorScript(game, three, "last.png");
    runEditorScript(game, three + "F2", "last-f2.png");
    runEditorScript(game, three + "F3 F3", "first.png");
    runEditorScript(game, three + "F3 F3 F3 F3", "first-f3.png");
    runEditorScript(game, three + saveAs("three"));
    EXPECT_EQ(shotOf(game, "last.png").rgb, shotOf(game, "last-f2.png").rgb);
    EXPECT_EQ(shotOf(game, "first.png").rgb, shotOf(game, "first-f3.png").rgb);
    CabinGrid a, b, c;
    apply(a, {{1, 1, 1}});
    apply(b, {{2, 1, 1}});
    apply(c, {{4, 1, 1}});
    EXPECT_EQ(dataFile(game, "three.gra"), openLevelSet(game, {a, b, c}));
}

TEST(EditorProgramTest, LockedSetsAndTheirCodes) {
    const std::string build = "Space F1 Right Space\n"; // two cabins
    const struct {
        const char* label;
        std::string codeKeys;   // typed at F6's code prompt
        std::string storedCode; // what the file holds
        std::string readerKeys; // typed at F5's code box
        bool loads;
    } cases[] = {
        {"right code", "\"abc\" Enter", "abc", "\"abc\" Enter", true},
        {"wrong code", "\"abc\" Enter", "abc", "\"abd\" Enter", false},
        {"empty code", "Enter", "", "Enter", true},
        {"seventh character", "\"abcdefg\" Enter", "abcdef", "\"abcdef\" Enter", true},
        {"backspace after six", "\"abcdefg\" Backspace x Enter", "abcdex", "\"abcdex\" Enter",
         true},
        {"extended key", "a Up b Enter", "aHb", "\"aHb\" Enter", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GameDir game;
        // Saved with two cabins; then a third is added, so that a load shows in the count.
        const std::string saved = build + "F6 " + typed("locked") + c.codeKeys + "\n";
        const std::string after = "F1 Space\nF5 " + typed("locked") + c.readerKeys + "\n";
        runEditorScript(game, saved + after, "read.png");
        const Bytes locked = dataFile(game, "locked.gra");
        ASSERT_EQ(locked.size(), 13u + 2 * 308u);
        EXPECT_EQ(storedCode(locked), c.storedCode);
        runEditorScript(game, saved + after + saveAs("check"));
        const Bytes check = dataFile(game, "check.gra");
        ASSERT_FALSE(check.empty());
        EXPECT_EQ(check[11], c.loads ? 2 : 3);
        const ScreenImage read = shotOf(game, "read.png");
        EXPECT_TRUE(promptBoxClear(read));
        // Either way the first cabin is on display, label 1, with the cursor on cell (1, 1).
        runEditorScript(game, saved + "F3 Left", "first.png");
        EXPECT_EQ(read.rgb, shotOf(game, "first.png").rgb);
    }
}

TEST(EditorProgramTest, CodePromptShowsAtMostSixAsterisks) {
    GameDir game;
    runEditorScript(game, "F6 " + typed("x") + "\"abcdefg\"", "seven.png");
    runEditorScript(game, "F6 " + typed("x") + "\"abcdef\"", "six.png");
    runEditorScript(game, "F6 " + typed("x") + "\"abcde\"", "five.png");
    const ScreenImage seven = shotOf(game, "seven.png");
    EXPECT_EQ(seven.rgb, shotOf(game, "six.png").rgb) << "the seventh is not echoed";
    EXPECT_NE(seven.rgb, shotOf(game, "five.png").rgb);
    EXPECT_TRUE(anyColourIn(seven, 185, 402, 300, 428, 15)) << "Podaj kod:";
    EXPECT_FALSE(anyColourIn(seven, 180 + 170 + 6 * 15, 401, 615, 429, 15));
}

TEST(EditorProgramTest, ExistingNameIsWrittenOnlyAfterT) {
    for (const char* answer : {"N", "n", "T", "t"}) {
        SCOPED_TRACE(answer);
        GameDir game;
        const bool overwrite = answer[0] == 'T' || answer[0] == 't';
        const std::string first = "Space" + saveAs("same");
        // The question ignores other keys: Enter, Esc, F1 and a letter.
        const std::string second =
            "Right Space" + saveAs("same") + "Enter Esc F1 y " + answer + "\n";
        runEditorScript(game, first);
        const Bytes before = dataFile(game, "same.gra");
        runEditorScript(game, first + second, "asked.png");
        runEditorScript(game, first + "Right Space", "plain.png");
        CabinGrid one, two;
        apply(one, {{1, 1, 1}});
        apply(two, {{1, 1, 1}, {2, 1, 1}});
        EXPECT_EQ(before, openLevelSet(game, {one}));
        EXPECT_EQ(dataFile(game, "same.gra"), openLevelSet(game, {overwrite ? two : one}));
        const ScreenImage asked = shotOf(game, "asked.png");
        EXPECT_TRUE(promptBoxClear(asked));
        EXPECT_EQ(asked.rgb, shotOf(game, "plain.png").rgb) << "box and prompt gone";
        runEditorScript(game, first + "Right Space" + saveAs("same"), "question.png");
        EXPECT_TRUE(boxShown(shotOf(game, "question.png")));
    }
}

TEST(EditorProgramTest, TestPlayEndsWithTheSameBoardAndCursor) {
    // Player at (5, 1), Source (3, 1) and Exit (4, 1) side by side: with the vial at (5, 3)
    // collected, Left solves it.
    const std::vector<Placement> cabin = {{3, 1, Source}, {4, 1, Exit},   {5, 1, Start},
                                          {5, 3, Vial},   {10, 10, Wall}, {9, 6, PipeH}};
    PlacementScript keys;
    const std::string build = keys.place(cabin) + "Down Down Right\n" + saveAs("before");
    const struct {
        const char* label;
        std::string play;
    } endings[] = {
        {"Esc", "Esc"},
        {"Backspace", "Backspace"},
        {"solved", "Down Down Up Up Left"},
        {"steps then Esc", "Down Right Esc"},
    };
    GameDir game;
    runEditorScript(game, build, "before.png");
    const ScreenImage before = shotOf(game, "before.png");
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.label);
        runEditorScript(game, build + "F7\n" + ending.play + "\n" + saveAs("after"), "after.png");
        EXPECT_EQ(shotOf(game, "after.png").rgb, before.rgb);
        EXPECT_EQ(dataFile(game, "after.gra"), dataFile(game, "before.gra"));
    }
    // In play the Start cell is Empty and the player figure stands one cell lower.
    runEditorScript(game, build + "F7 Down", "playing.png");
    const ScreenImage playing = shotOf(game, "playing.png");
    for (int dx = 0; dx < 20; ++dx) {
        for (int dy = 0; dy < 20; ++dy) {
            ASSERT_EQ(colourAt(playing, 260 + dx, 40 + dy), colourAt(before, 260 + dx, 20 + dy));
            ASSERT_EQ(colourAt(playing, 260 + dx, 20 + dy), 0);
        }
    }
}

TEST(EditorProgramTest, AfterEscStartPlaysTheGamesOwnLevelSet) {
    GameDir game;
    PlacementScript keys;
    const std::string editing =
        keys.place(EveryTile) + "F1 Space F1 F3 Space" + saveAs("mine") + "Esc\n";
    runEditorScript(game, editing, "menu.png");
    runEditorScript(game, editing + "Enter", "start.png");
    runEditorScript(game, "Esc", "fresh-menu.png");
    runProgram(game.path(), ToMenu + "Enter", "--screenshot fresh-start.png");
    EXPECT_EQ(shotOf(game, "menu.png").rgb, shotOf(game, "fresh-menu.png").rgb);
    EXPECT_EQ(shotOf(game, "start.png").rgb, shotOf(game, "fresh-start.png").rgb);
    EXPECT_NE(shotOf(game, "start.png").rgb, shotOf(game, "menu.png").rgb);
    // F5 of another set inside the editor does not stay behind either.
    runEditorScript(game, "F5 " + typed("mine") + "Esc Enter", "start-after-read.png");
    EXPECT_EQ(shotOf(game, "start-after-read.png").rgb, shotOf(game, "fresh-start.png").rgb);
}

TEST(EditorProgramTest, ReadingAnotherSetShowsItsFirstCabin) {
    GameDir game;
    PlacementScript keys;
    runEditorScript(game, keys.place(EveryTile) + "F1 Space" + saveAs("set"));
    // A fresh editor reads it: cabin 1 with every tile, cursor on (1, 1), label 1.
    runEditorScript(game, "F5 " + typed("set"), "read.png");
    PlacementScript again;
    runEditorScript(game, again.place(EveryTile) + "Left", "built.png");
    const ScreenImage read = shotOf(game, "read.png");
    const ScreenImage built = shotOf(game, "built.png");
    EXPECT_TRUE(sameRegion(read, built, 180, 20, 619, 299)) << "the board and the cursor";
    EXPECT_TRUE(sameRegion(read, built, 160, 330, 500, 400)) << "Kajuta : 1";
    EXPECT_TRUE(promptBoxClear(read));
    // Cabin 2 was saved with a brittle wall at (2, 1); a wall now goes over it.
    runEditorScript(game, "F5 " + typed("set") + "F2 F2 Right Space" + saveAs("more"));
    CabinGrid first, second;
    apply(first, EveryTile);
    apply(second, {{2, 1, 1}});
    EXPECT_EQ(dataFile(game, "more.gra"), openLevelSet(game, {first, second}));
}

TEST(EditorProgramTest, MissingOrDamagedFileChangesNothing) {
    GameDir game;
    // A file that says 3 cabins but holds one.
    Bytes damaged = openLevelSet(game, {CabinGrid{}});
    damaged[11] = 3;
    fs::path bad = game.path() / "DANE" / "bad.gra";
    std::string text(damaged.begin(), damaged.end());
    writeText(bad, text);
    const std::string build = "Space F1 Right Space Down Down\n" + saveAs("first");
    runEditorScript(game, build, "before.png");
    for (const char* name : {"bad", "nosuch", "../DANE/bad", "DANE\\bad"}) {
        SCOPED_TRACE(name);
        runEditorScript(game, build + "F5 " + typed(name), "box.png");
        EXPECT_TRUE(boxShown(shotOf(game, "box.png")));
        runEditorScript(game, build + "F5 " + typed(name) + "x" + saveAs("out"), "after.png");
        EXPECT_EQ(shotOf(game, "after.png").rgb, shotOf(game, "before.png").rgb);
        CabinGrid a, b;
        apply(a, {{1, 1, 1}});
        apply(b, {{2, 1, 1}});
        EXPECT_EQ(dataFile(game, "out.gra"), openLevelSet(game, {a, b}));
    }
}

TEST(EditorProgramTest, NamesOutsideTheDataDirectoryAreRefused) {
    for (const char* name : {"../escape", "..\\escape", "sub/escape", ".."}) {
        SCOPED_TRACE(name);
        GameDir game;
        const auto before = std::distance(fs::recursive_directory_iterator(game.path()),
                                          fs::recursive_directory_iterator());
        runEditorScript(game, "Space F4 " + typed(name), "box.png");
        EXPECT_TRUE(boxShown(shotOf(game, "box.png")));
        fs::remove(game.path() / "box.png");
        runEditorScript(game, "Space F6 " + typed(name) + "\"k\" Enter x");
        const auto after = std::distance(fs::recursive_directory_iterator(game.path()),
                                         fs::recursive_directory_iterator());
        EXPECT_EQ(after, before) << "no file was made anywhere";
    }
}

TEST(EditorProgramTest, FailedWriteShowsTheBoxAndLosesNothing) {
    GameDir game;
    fs::create_directory(game.path() / "DANE" / "taken.gra");
    const std::string build = "Space F1 Right Space\n";
    runEditorScript(game, build + saveAs("taken") + "T", "box.png");
    EXPECT_TRUE(boxShown(shotOf(game, "box.png")));
    runEditorScript(game, build + saveAs("taken") + "T x" + saveAs("kept"), "after.png");
    runEditorScript(game, build + saveAs("plain"), "plain.png");
    EXPECT_EQ(shotOf(game, "after.png").rgb, shotOf(game, "plain.png").rgb);
    EXPECT_EQ(dataFile(game, "kept.gra"), dataFile(game, "plain.gra"));
    EXPECT_TRUE(fs::is_directory(game.path() / "DANE" / "taken.gra"));
}

TEST(EditorProgramTest, WriteStoppedByTheFileSizeLimitLeavesTheOldFileWhole) {
    GameDir game;
    const fs::path old = game.path() / "DANE" / "old.gra";
    fs::copy_file(game.path() / "DANE" / "morvi.gra", old);
    const Bytes before = readBytes(old);
    const fs::path script = game.path() / "limit-script.txt";
    writeText(script, ToMenu + ToEditor + "Space" + saveAs("old") + "T x Esc Esc");
    const std::string command = "cd '" + game.str() + "' && ulimit -f 0 && '" + KAJUTA_BINARY +
                                "' --headless --replay '" + script.string() + "' 2>/dev/null";
    const int status = std::system(("sh -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no run-time error";
    EXPECT_EQ(readBytes(old), before);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(game.path() / "DANE")) {
        entries += entry.path().filename() == "old.gra" ? 0 : 1;
    }
    EXPECT_EQ(entries,
              static_cast<int>(std::distance(fs::directory_iterator(KAJUTA_GAME_DIR "/DANE"),
                                             fs::directory_iterator())))
        << "no temporary file left behind";
}

} // namespace
} // namespace kajuta::test
