// The game end to end through the program: a fixture level set played from "Start" to
// "KONIEC", saving with F9 and continuing with "Kontynuuj".
#include "play_fixture.h"

#include "files/level_set.h"
#include "game/screen_layout.h"

namespace kajuta::test {
namespace {

const std::vector<std::string> FirstCabin = {"@ES"};
const std::vector<std::string> SecondCabin = {"@o", "", "S.E", ".-"};
const std::vector<std::string> ThirdCabin = {"@.T", "", "..T.SE"};

// The keys that solve each cabin from its start.
const std::string SolveFirst = "Right\n";
const std::string SolveSecond = "Right Right Down Down Down Down Left Up Right Up\n";
const std::string SolveThird = "Right Right Space Right Right Right\n";
// "Odczytaj" the fixture set, then "Start".
const std::string LoadAndStart = ToMenu + "Down Enter \"proba\" Enter\nUp Enter\n";

class GameProgramTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        const LevelSet written = levelSetOf(
            {cabinFromRows(FirstCabin), cabinFromRows(SecondCabin), cabinFromRows(ThirdCabin)});
        const fs::path set = game_.path() / "DANE" / "proba.gra";
        ASSERT_TRUE(writeLevelSetFile(written, set.string(), "proba.gra", false, "").written());
    }
    const fs::path& dir() const { return game_.path(); }
    RunResult run(const std::string& script, const std::string& arguments) {
        RunResult result = runProgram(dir(), script, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result;
    }
    ScreenImage screenshot(const std::string& name) const {
        ScreenImage image = readPng(dir() / name);
        EXPECT_EQ(image.width, 640) << name;
        return image;
    }
    // True when the board of the screenshot shows the cabin's tiles by their pictures, Empty
    // cells black and the player figure at (playerX, playerY).
    static bool boardShows(const ScreenImage& image, const std::vector<std::string>& rows,
                           int playerX, int playerY) {
        const Cabin cabin = cabinFromRows(rows);
        for (int x = 1; x <= BoardColumns; ++x) {
            for (int y = 1; y <= BoardRows; ++y) {
                const TileCode tile = getCell(x, y, cabin);
                CellImage expected{};
                if (tile != Empty && tile != Start) {
                    expected = pictureImage(tile);
                }
                if (x == playerX && y == playerY) {
                    const CellImage figure = pictureImage(Picture::Player);
                    for (std::size_t i = 0; i < expected.size(); ++i) {
                        expected[i] = static_cast<std::uint8_t>(expected[i] ^ figure[i]);
                    }
                }
                for (int i = 0; i < 400; ++i) {
                    const int colour = colourAt(image, 160 + 20 * x + i % 20, 20 * y + i / 20);
                    if (colour != expected[static_cast<std::size_t>(i)]) {
                        return false;
                    }
                }
            }
        }
        return true;
    }
    // True when the rectangle of the screenshot equals the same rectangle of the screen.
    static bool sameAsScreen(const ScreenImage& image, int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                if (colourAt(image, x, y) != getPixel(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

  private:
    GameDir game_;
};

TEST_F(GameProgramTest, WholeLevelSetFromStartToKoniecAndBackToTheMenu) {
    const std::string game = LoadAndStart + SolveFirst + SolveSecond + SolveThird;
    run(game, "--linger 5000 --screenshot koniec.png");
    run(game + "Down\n", "--linger 5000 --screenshot menu.png");

    EXPECT_TRUE(boardShowsKoniec(screenshot("koniec.png")));

    const ScreenImage menu = screenshot("menu.png");
    EXPECT_EQ(colourAt(menu, 6, 41), 15) << "the key after KONIEC moved the bar to Odczytaj";
    EXPECT_EQ(colourAt(menu, 6, 11), 0);
    EXPECT_TRUE(boardShows(menu, {}, 0, 0)) << "the menu screen is redrawn";
    drawStatusLabels();
    drawStatusValues({3, 5, 0, 0});
    EXPECT_TRUE(sameAsScreen(menu, 280, 330, 638, 390)) << "cabin 3, five lives, 0 <0>";
}

TEST_F(GameProgramTest, EachCabinIsDrawnWhenTheGameReachesIt) {
    run(LoadAndStart, "--linger 300 --screenshot first.png");
    run(LoadAndStart + SolveFirst, "--linger 2500 --screenshot second.png");
    run(LoadAndStart + SolveFirst + "Right Right Down\n", "--linger 2500 --screenshot moved.png");
    EXPECT_TRUE(boardShows(screenshot("first.png"), FirstCabin, 1, 1));
    EXPECT_TRUE(boardShows(screenshot("second.png"), SecondCabin, 1, 1));
    EXPECT_TRUE(boardShows(screenshot("moved.png"), {"", "", "S.E", ".-"}, 3, 2));
}

TEST_F(GameProgramTest, F9SavesTheGameAndKontynuujGoesOnFromIt) {
    const std::string toSave = LoadAndStart + SolveFirst + "Right Right Down\n";
    run(toSave + "F9 \"zap1\" Enter\n Esc Esc\n", "");
    const std::vector<std::uint8_t> saved = readBytes(dir() / "DANE" / "zap1.sav");
    ASSERT_EQ(saved.size(), 322u);
    EXPECT_EQ(std::string(saved.begin() + 1, saved.begin() + 1 + saved[0]), "proba");
    EXPECT_EQ(saved[11], 5);
    EXPECT_EQ(saved[12] | saved[13] << 8, 2);
    Cabin savedCabin;
    std::copy(saved.begin() + 14, saved.end(), savedCabin.cells.bytes.begin());
    EXPECT_EQ(savedCabin.cells, cabinFromRows({"", "..@", "S.E", ".-"}).cells);

    // The same name answered "N" writes nothing, though the board has changed since.
    run(toSave + "Down Down F9 \"zap1\" Enter N\n Esc Esc\n", "");
    EXPECT_EQ(readBytes(dir() / "DANE" / "zap1.sav"), saved);

    const std::string toContinue = ToMenu + "Down Down Enter \"zap1\" Enter\n";
    run(toContinue, "--linger 300 --screenshot continued.png");
    EXPECT_TRUE(boardShows(screenshot("continued.png"), {"", "", "S.E", ".-"}, 3, 2));
    run(toContinue + "Down Down Down Left Up Right Up\n", "--linger 2500 --screenshot third.png");
    EXPECT_TRUE(boardShows(screenshot("third.png"), ThirdCabin, 1, 1))
        << "after the saved board, the level set's next cabin";
}

// A saved game is read no further than its 322 bytes: gigabytes after them (a sparse file
// here) cost nothing, and the game goes on from the save as from the file alone.
TEST_F(GameProgramTest, KontynuujReadsAHugeSavedGameNoFurtherThanASaveReaches) {
    const std::string toSave = LoadAndStart + SolveFirst + "Right Right Down\n";
    run(toSave + "F9 \"zap1\" Enter\n Esc Esc\n", "");
    ASSERT_EQ(fs::file_size(dir() / "DANE" / "zap1.sav"), 322u);
    fs::resize_file(dir() / "DANE" / "zap1.sav", 8ull << 30);
    run(ToMenu + "Down Down Enter \"zap1\" Enter\n", "--linger 300 --screenshot continued.png");
    EXPECT_TRUE(boardShows(screenshot("continued.png"), {"", "", "S.E", ".-"}, 3, 2));
}

} // namespace
} // namespace kajuta::test
