// The editor end to end: the real program from a key script, the level-set files it writes
// checked byte for byte, and its screenshots.
#include "files/level_set.h"
#include "model/cabin.h"
#include "test_support.h"

#include <array>
#include <cstdlib>
#include <functional>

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
    return typedLine(text);
}

std::string saveAs(const std::string& name) {
    return "\nF4 " + typed(name);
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

std::uint8_t morviReservedByte() {
    return readBytes(fs::path(KAJUTA_GAME_DIR) / "DANE" / "morvi.gra").at(12);
}

// What a file of these grids must hold byte for byte, with the open header.
Bytes openLevelSet(const std::vector<CabinGrid>& grids) {
    Bytes bytes = {10};
    const std::string header = std::string("NIE") + char(6) + "MorviK";
    LevelSetHeader scrambled{};
    std::copy(header.begin(), header.end(), scrambled.begin());
    scrambleHeader(scrambled);
    bytes.insert(bytes.end(), scrambled.begin(), scrambled.end());
    bytes.push_back(static_cast<std::uint8_t>(grids.size()));
    bytes.push_back(morviReservedByte());
    for (const CabinGrid& grid : grids) {
        bytes.insert(bytes.end(), grid.bytes.begin(), grid.bytes.end());
    }
    return bytes;
}

using Prepare = std::function<void(const fs::path& dataDirectory)>;

// One run of the program in a game directory of its own: to the menu, into the editor and
// through `script`. Every run ends in a read with no key left; its last screen and the
// files it wrote stay to be looked at.
class EditorRun {
  public:
    explicit EditorRun(const std::string& script, const Prepare& prepare = {},
                       const std::string& prefix = ToMenu + ToEditor) {
        if (prepare) {
            prepare(game_.path() / "DANE");
        }
        run_ = runProgram(game_.path(), prefix + script, "--linger 100000 --screenshot shot.png");
        EXPECT_EQ(run_.exitCode, 0) << run_.output;
        screen_ = readPng(game_.path() / "shot.png");
        EXPECT_EQ(screen_.width, 640);
    }
    const ScreenImage& screen() const { return screen_; }
    const std::vector<std::uint8_t>& pixels() const { return screen_.rgb; }
    // The file DANE\name; empty when there is none.
    Bytes file(const std::string& name) const {
        const fs::path path = game_.path() / "DANE" / name;
        return fs::is_regular_file(path) ? readBytes(path) : Bytes{};
    }
    const fs::path& dir() const { return game_.path(); }

  private:
    GameDir game_;
    RunResult run_;
    ScreenImage screen_;
};

Prepare withFile(const std::string& name, const Bytes& bytes) {
    return [name, bytes](const fs::path& data) {
        writeText(data / name, std::string(bytes.begin(), bytes.end()));
    };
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

// The frame of a message or question box at (150, 150) is on the screen.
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

CabinGrid gridOf(const std::vector<Placement>& placements) {
    CabinGrid grid;
    apply(grid, placements);
    return grid;
}

TEST(EditorProgramTest, TilesPlacedOneByOneAreStoredAtTheirGridOffsets) {
    PlacementScript keys;
    const EditorRun run(keys.place(EveryTile) + saveAs("one"));
    const Bytes file = run.file("one.gra");
    ASSERT_EQ(file.size(), 13u + 308u);
    EXPECT_EQ(file, openLevelSet({gridOf(EveryTile)}));
    EXPECT_EQ(file[13 + 14 * (22 - 1) + (14 - 1)], Vial) << "cell (22, 14) is the last byte";
    EXPECT_EQ(file[13 + 14 * (2 - 1) + (1 - 1)], BrittleWall);
    EXPECT_EQ(file[13 + 14 * (4 - 1) + (4 - 1)], Empty) << "erased";
    EXPECT_TRUE(promptBoxClear(run.screen()));
}

TEST(EditorProgramTest, CabinsAreStoredInListOrderWhereverTheyWereAdded) {
    // Five cabins with a tile each, then F1 with cabin 2 on display: it becomes cabin 6.
    std::vector<CabinGrid> grids;
    std::string script;
    PlacementScript keys;
    for (int n = 1; n <= 5; ++n) {
        const std::vector<Placement> tile = {{n, n, n}};
        grids.push_back(gridOf(tile));
        script += keys.place(tile) + (n < 5 ? "F1\n" : "");
    }
    script += "F3 F3 F3\n";
    const std::vector<Placement> sixth = {{22, 14, 20}};
    grids.push_back(gridOf(sixth));
    EXPECT_EQ(EditorRun(script + saveAs("five")).file("five.gra"),
              openLevelSet({grids.begin(), grids.begin() + 5}));
    EXPECT_EQ(EditorRun(script + "F1 F2\n" + keys.place(sixth) + saveAs("six")).file("six.gra"),
              openLevelSet(grids));
}

TEST(EditorProgramTest, NextOnTheLastAndPreviousOnTheFirstChangeNothing) {
    const std::string three = "Space F1 Right Space F1 Right Right Space\n";
    EXPECT_EQ(EditorRun(three).pixels(), EditorRun(three + "F2").pixels());
    EXPECT_EQ(EditorRun(three + "F3 F3").pixels(), EditorRun(three + "F3 F3 F3 F3").pixels());
    EXPECT_EQ(EditorRun(three + "F3 F2 F2 F2 F3 F3 F3" + saveAs("three")).file("three.gra"),
              openLevelSet({gridOf({{1, 1, 1}}), gridOf({{2, 1, 1}}), gridOf({{4, 1, 1}})}));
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
        {"case matters", "\"abc\" Enter", "abc", "\"ABC\" Enter", false},
        {"empty code", "Enter", "", "Enter", true},
        {"seventh character", "\"abcdefg\" Enter", "abcdef", "\"abcdef\" Enter", true},
        {"backspace after six", "\"abcdefg\" Backspace x Enter", "abcdex", "\"abcdex\" Enter",
         true},
        {"extended key", "a Up b Enter", "aHb", "\"aHb\" Enter", true},
    };
    // Either way the first cabin is on display, label 1, with the cursor on cell (1, 1).
    const EditorRun firstCabin(build + "F6 " + typed("locked") + "Enter\nF3 Left");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Saved with two cabins; then a third is added, so that a load shows in the count.
        const std::string saved = build + "F6 " + typed("locked") + c.codeKeys + "\n";
        const std::string read = "F1 Space\nF5 " + typed("locked") + c.readerKeys + "\n";
        const EditorRun run(saved + read + saveAs("check"));
        const Bytes locked = run.file("locked.gra");
        ASSERT_EQ(locked.size(), 13u + 2 * 308u);
        EXPECT_EQ(storedCode(locked), c.storedCode);
        const Bytes open = openLevelSet({gridOf({{1, 1, 1}}), gridOf({{2, 1, 1}})});
        EXPECT_TRUE(std::equal(locked.begin() + 11, locked.end(), open.begin() + 11))
            << "count, reserved byte and grids as in an open set";
        const Bytes check = run.file("check.gra");
        ASSERT_FALSE(check.empty());
        EXPECT_EQ(check[11], c.loads ? 2 : 3);
        EXPECT_EQ(EditorRun(saved + read).pixels(), firstCabin.pixels());
    }
}

TEST(EditorProgramTest, CodePromptShowsAtMostSixAsterisks) {
    const EditorRun seven("F6 " + typed("x") + "\"abcdefg\"");
    EXPECT_EQ(seven.pixels(), EditorRun("F6 " + typed("x") + "\"abcdef\"").pixels())
        << "the seventh is not echoed";
    EXPECT_NE(seven.pixels(), EditorRun("F6 " + typed("x") + "\"abcde\"").pixels());
    EXPECT_EQ(seven.pixels(), EditorRun("F6 " + typed("x") + "\"abcdefg\" Backspace f").pixels())
        << "Backspace after six still erases the last asterisk";
    EXPECT_TRUE(anyColourIn(seven.screen(), 185, 402, 300, 428, 15)) << "Podaj kod:";
    EXPECT_FALSE(anyColourIn(seven.screen(), 180 + 170 + 6 * 15, 401, 615, 429, 15));
}

TEST(EditorProgramTest, ExistingNameIsWrittenOnlyAfterT) {
    const Bytes one = openLevelSet({gridOf({{1, 1, 1}})});
    const Bytes two = openLevelSet({gridOf({{1, 1, 1}, {2, 1, 1}})});
    const std::string build = "Space Right Space";
    const EditorRun asking(build + saveAs("same"), withFile("same.gra", one));
    EXPECT_TRUE(boxShown(asking.screen()));
    const EditorRun plain(build + saveAs("other"));
    for (const char* answer : {"N", "n", "T", "t"}) {
        SCOPED_TRACE(answer);
        const bool overwrite = answer[0] == 'T' || answer[0] == 't';
        // The question ignores other keys: Enter, Esc, F1 and a letter.
        const EditorRun run(build + saveAs("same") + "Enter Esc F1 y " + answer,
                            withFile("same.gra", one));
        EXPECT_EQ(run.file("same.gra"), overwrite ? two : one);
        EXPECT_TRUE(promptBoxClear(run.screen()));
        EXPECT_EQ(run.pixels(), plain.pixels()) << "box and prompt gone";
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
    const EditorRun before(build);
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.label);
        const EditorRun after(build + "F7\n" + ending.play + "\n" + saveAs("after"));
        EXPECT_EQ(after.pixels(), before.pixels());
        EXPECT_EQ(after.file("after.gra"), before.file("before.gra"));
    }
    // In play the Start cell is Empty and the player figure stands one cell lower.
    const EditorRun playing(build + "F7 Down");
    EXPECT_TRUE(sameRegion(playing.screen(), before.screen(), 260, 60, 279, 79));
    for (int dx = 0; dx < 20; ++dx) {
        for (int dy = 0; dy < 20; ++dy) {
            ASSERT_EQ(colourAt(playing.screen(), 260 + dx, 40 + dy),
                      colourAt(before.screen(), 260 + dx, 20 + dy));
            ASSERT_EQ(colourAt(playing.screen(), 260 + dx, 20 + dy), 0);
        }
    }
}

// Giving up in a test play costs a life of the game, as a game saved in a later test play
// shows: the program starts with 5.
TEST(EditorProgramTest, TestPlayGivenUpCostsALifeOfTheGame) {
    PlacementScript keys;
    const std::string build = keys.place({{5, 1, Start}});
    constexpr std::size_t LivesByte = 11;
    const EditorRun kept(build + "F7 F9 " + typed("zap"));
    const EditorRun givenUp(build + "F7 Backspace\nF7 F9 " + typed("zap"));
    EXPECT_EQ(kept.file("zap.sav").at(LivesByte), 5);
    EXPECT_EQ(givenUp.file("zap.sav").at(LivesByte), 4);
}

TEST(EditorProgramTest, AfterEscStartPlaysTheGamesOwnLevelSet) {
    PlacementScript keys;
    const std::string editing =
        keys.place(EveryTile) + "F1 Space F1 F3 Space" + saveAs("mine") + "Esc\n";
    const EditorRun menu(editing);
    const EditorRun start(editing + "Enter");
    const EditorRun freshStart("Enter", {}, ToMenu);
    EXPECT_EQ(menu.pixels(), EditorRun("Esc").pixels());
    EXPECT_EQ(start.pixels(), freshStart.pixels());
    EXPECT_NE(start.pixels(), menu.pixels());
    // A level set read with F5 inside the editor does not stay behind either.
    const EditorRun afterRead("F5 " + typed("mine") + "Esc Enter",
                              withFile("mine.gra", openLevelSet({gridOf(EveryTile)})));
    EXPECT_EQ(afterRead.pixels(), freshStart.pixels());
}

TEST(EditorProgramTest, ReadingAnotherSetShowsItsFirstCabin) {
    // Cabin 2 holds a brittle wall at (2, 1).
    const Prepare set =
        withFile("set.gra", openLevelSet({gridOf(EveryTile), gridOf({{2, 1, BrittleWall}})}));
    const EditorRun read("Right Down a Space q\nF5 " + typed("set"), set);
    PlacementScript keys;
    const EditorRun built(keys.place(EveryTile) + "Left");
    EXPECT_TRUE(sameRegion(read.screen(), built.screen(), 180, 20, 619, 299))
        << "the board, and the cursor on cell (1, 1)";
    EXPECT_TRUE(sameRegion(read.screen(), built.screen(), 160, 330, 500, 400)) << "Kajuta : 1";
    EXPECT_TRUE(promptBoxClear(read.screen()));
    const EditorRun more("F5 " + typed("set") + "F2 F2 Right Space" + saveAs("more"), set);
    EXPECT_EQ(more.file("more.gra"), openLevelSet({gridOf(EveryTile), gridOf({{2, 1, Wall}})}));
}

TEST(EditorProgramTest, ForeignMarkerIsRefusedWithoutAskingForACode) {
    Bytes foreign = openLevelSet({gridOf({{5, 5, Vial}})});
    LevelSetHeader header{'X', 'Y', 'Z', 6, 'M', 'o', 'r', 'v', 'i', 'K'};
    scrambleHeader(header);
    std::copy(header.begin(), header.end(), foreign.begin() + 1);
    // No code box: the keys after the name go to the editor and place a wall at (2, 1).
    const std::string build = "Space F1 Right Space\n";
    const EditorRun run(build + "F5 " + typed("foreign") + "Right Space" + saveAs("out"),
                        withFile("foreign.gra", foreign));
    EXPECT_EQ(run.file("out.gra"),
              openLevelSet({gridOf({{1, 1, 1}, {2, 1, 1}}), gridOf({{2, 1, 1}})}));
}

TEST(EditorProgramTest, LevelSetOfNoCabinsCountsItsEmptyCabin) {
    Bytes none = openLevelSet({});
    const EditorRun run("Space F5 " + typed("none") + "Right Space F1 Space" + saveAs("out"),
                        withFile("none.gra", none));
    EXPECT_EQ(run.file("out.gra"), openLevelSet({gridOf({{2, 1, 1}}), gridOf({{2, 1, 1}})}));
}

TEST(EditorProgramTest, MissingOrDamagedFileChangesNothing) {
    // A file that says 3 cabins but holds one.
    Bytes damaged = openLevelSet({CabinGrid{}});
    damaged[11] = 3;
    const Prepare bad = withFile("bad.gra", damaged);
    const std::string build = "Space F1 Right Space Down Down\n" + saveAs("first");
    const EditorRun before(build, bad);
    const Bytes expected = openLevelSet({gridOf({{1, 1, 1}}), gridOf({{2, 1, 1}})});
    for (const char* name : {"bad", "nosuch", "../DANE/bad", "DANE\\bad"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(boxShown(EditorRun(build + "F5 " + typed(name), bad).screen()));
        const EditorRun after(build + "F5 " + typed(name) + "x" + saveAs("out"), bad);
        // The board with its cursor, the label and the palette are as they were.
        EXPECT_TRUE(sameRegion(after.screen(), before.screen(), 180, 20, 619, 299));
        EXPECT_TRUE(sameRegion(after.screen(), before.screen(), 160, 330, 500, 390));
        EXPECT_TRUE(sameRegion(after.screen(), before.screen(), 60, 17, 79, 216));
        EXPECT_EQ(after.file("out.gra"), expected);
    }
}

TEST(EditorProgramTest, NamesOutsideTheDataDirectoryAreRefused) {
    const auto entries = [](const fs::path& dir) {
        return std::distance(fs::recursive_directory_iterator(dir),
                             fs::recursive_directory_iterator());
    };
    for (const char* name : {"../escape", "..\\escape", "sub/escape", ".."}) {
        SCOPED_TRACE(name);
        const EditorRun save("Space F4 " + typed(name));
        EXPECT_TRUE(boxShown(save.screen()));
        const EditorRun locked("Space F6 " + typed(name) + "\"k\" Enter");
        EXPECT_TRUE(boxShown(locked.screen()));
        // Only what the game directory holds, and the screenshot.
        EXPECT_EQ(entries(save.dir()), entries(KAJUTA_GAME_DIR) + 1);
        EXPECT_EQ(entries(locked.dir()), entries(KAJUTA_GAME_DIR) + 1);
    }
}

TEST(EditorProgramTest, FailedWriteShowsTheBoxAndLosesNothing) {
    const Prepare taken = [](const fs::path& data) { fs::create_directory(data / "taken.gra"); };
    const std::string build = "Space F1 Right Space\n";
    EXPECT_TRUE(boxShown(EditorRun(build + saveAs("taken") + "T", taken).screen()));
    const EditorRun after(build + saveAs("taken") + "T x" + saveAs("kept"), taken);
    const EditorRun plain(build + saveAs("kept"));
    EXPECT_EQ(after.pixels(), plain.pixels());
    EXPECT_EQ(after.file("kept.gra"), plain.file("kept.gra"));
    EXPECT_FALSE(plain.file("kept.gra").empty());
    EXPECT_TRUE(fs::is_directory(after.dir() / "DANE" / "taken.gra"));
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
    const auto entries = [](const fs::path& dir) {
        return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    };
    EXPECT_EQ(entries(game.path() / "DANE"), entries(fs::path(KAJUTA_GAME_DIR) / "DANE") + 1)
        << "no temporary file left behind";
}

// A file of gigabytes (sparse here) is judged by its size, as a valid file with bytes after its
// last cabin is: its first bytes are read, never the rest, so the run neither runs out of
// memory nor loses the editor's unsaved cabins.
TEST(EditorProgramTest, AHugeFileAtF5IsReadNoFurtherThanALevelSetReaches) {
    constexpr std::uintmax_t Huge = 8ull << 30;
    const auto huge = [](const Bytes& start) {
        return [start](const fs::path& data) {
            writeText(data / "huge.gra", std::string(start.begin(), start.end()));
            fs::resize_file(data / "huge.gra", Huge);
        };
    };
    // All zeros: a foreign marker, refused without a code box, and the cabins stay.
    const std::string build = "Space F1 Right Space\n";
    const EditorRun refused(build + "F5 " + typed("huge") + "Right Space" + saveAs("out"),
                            huge({}));
    EXPECT_EQ(refused.file("out.gra"),
              openLevelSet({gridOf({{1, 1, 1}, {2, 1, 1}}), gridOf({{2, 1, 1}})}));
    // An open set of one cabin with gigabytes after it: the cabin loads.
    const EditorRun loaded("F5 " + typed("huge") + "Right Space" + saveAs("out"),
                           huge(openLevelSet({gridOf({{5, 5, Vial}})})));
    EXPECT_EQ(loaded.file("out.gra"), openLevelSet({gridOf({{5, 5, Vial}, {2, 1, 1}})}));
}

} // namespace
} // namespace kajuta::test
