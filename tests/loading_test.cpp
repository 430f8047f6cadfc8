/*
 * Checks loading from the menu: replacing the level set and continuing a saved game, both on good
 * files and on missing or damaged ones. Each test writes its files first, then puts the game into
 * a known state with startWith, and drives the action with scripted keys through play or
 * screenWhenWaiting. Results are read from the run, the screen and the keys left over. Values are
 * often set to something wrong beforehand, so that a load that forgets to write them is noticed.
 */
#include "files_fixture.h"
#include "play_fixture.h"

#include "dialogs/boxes.h"
#include "files/file_messages.h"
#include "files/saved_game.h"
#include "game/loading.h"
#include "game/menu.h"
#include "game/screen_layout.h"

#include <functional>

namespace kajuta::test {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so no run carries over between tests. Loops
// inside one test share the same game and call startWith again for each case.
class LoadingTest : public GameFilesTest {
  protected:
    // Writes a level set of the given cabins as DANE\name.gra.
    static void writeSet(const std::string& name,
                         const std::vector<std::vector<std::string>>& cabins) {
        LevelSet set;
        set.cabins.clear();
        for (const std::vector<std::string>& rows : cabins) {
            set.cabins.push_back(cabinFromRows(rows));
        }
        // The count is stored in one byte, so a list of more than 255 cabins would wrap.
        set.cabinCount = static_cast<std::uint8_t>(cabins.size());
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(writeLevelSet(set, name + ".gra", false, "").written());
    }
    // The menu as start-up leaves it, with `name` loaded.
    void startWith(const std::string& name) {
        game.view.usePictures(testPictures());
        drawMenuScreen(game);
        ASSERT_TRUE(readLevelSet(name + ".gra", game.run.levelSet).loaded());
        clearPlayArea();
        game.run.startAt(1);
    }
    void play(const std::string& script, const std::function<void(Game&)>& action) {
        scriptKeys(script, 100000);
        EXPECT_NO_THROW(action(game)) << script;
    }

    Game game;
};

const std::vector<std::string> CabinA = {"@ES"};          // solved by Right
const std::vector<std::string> CabinB = {"ES@", "", "o"}; // never solved by Right or Left
const std::vector<std::string> CabinC = {"@..ES"};

TEST_F(LoadingTest, OdczytajReplacesTheListAndKeepsTheLives) {
    writeSet("inny", {CabinA, CabinB});
    writeSet("morvi", {CabinC});
    startWith("morvi");
    game.run.lives = 2;
    // Differs from 1, so the check below shows that loading goes back to the first cabin.
    game.run.cabinNumber = 7;
    play("\"inny\" Enter", loadLevelSetFromMenu);
    EXPECT_EQ(game.run.levelSet.cabinCount, 2);
    EXPECT_EQ(game.run.levelSet.name, "inny");
    // Compares addresses: the current cabin has to lie in the new list, not in the one it
    // replaced.
    EXPECT_EQ(game.run.currentCabin(), &game.run.levelSet.cabins.front());
    EXPECT_EQ(game.run.levelSet.cabins.front().cells, cabinFromRows(CabinA).cells);
    EXPECT_EQ(game.run.cabinNumber, 1);
    EXPECT_EQ(game.run.lives, 2);
    EXPECT_EQ(getViewport(), Viewport{});
    for (int y = 440; y <= 478; ++y) {
        for (int x = 180; x <= 630; ++x) {
            ASSERT_EQ(getPixel(x, y), 0) << x << "," << y << ": the prompt strip is cleared";
        }
    }
}

// The message for a missing file is shown over the menu screen, worded by the entry.
TEST_F(LoadingTest, MissingFilesAreReportedWithTheirOwnWordsAndChangeNothing) {
    writeSet("morvi", {CabinC});
    const struct {
        const char* name;
        std::function<void(Game&)> action;
        std::string message;
    } cases[] = {
        {"Odczytaj", loadLevelSetFromMenu, levelSetMissingText("brak")},
        {"Kontynuuj", continueSavedGame, savedGameMissingText("brak")},
    };
    EXPECT_NE(cases[0].message, cases[1].message);
    for (const auto& c : cases) {
        resetPlatform();
        openGraphics();
        startWith("morvi");
        // Taken after startWith and before the action, so any change made by the failed load shows
        // up in the comparison at the end.
        const GameState before = GameState::of(game.run);
        const Framebuffer shown = screenWhenWaiting("\"brak\" Enter", [&] { c.action(game); });
        // The expected picture is drawn on the same background as the first, so that inside the
        // box only the message can differ.
        resetPlatform();
        openGraphics();
        drawMenuScreen(game);
        clearPlayArea();
        const Framebuffer expected =
            screenWhenWaiting("", [&c] { showMessage(BoxX, BoxY, c.message); });
        // Only this rectangle of 365 by 115 pixels is compared; the screen outside it is not
        // checked.
        for (int y = 143; y <= 257; ++y) {
            for (int x = 143; x <= 507; ++x) {
                ASSERT_EQ(shown[y * ScreenWidth + x], expected[y * ScreenWidth + x])
                    << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(GameState::of(game.run), before) << c.name;
    }
}

TEST_F(LoadingTest, KontynuujPlaysTheSavedBoardThenTheNextCabinsOfTheSet) {
    writeSet("zestaw", {CabinC, CabinB, CabinB});
    // Saved in cabin 2 with a board of its own, solved by Right.
    ASSERT_TRUE(writeSavedGame("zapis.sav", {"zestaw", 3, 2}, cabinFromRows(CabinA)).written());
    startWith("zestaw");
    // Neither this value nor the bonus cabin of 0 may survive: the save brings 3 lives, and its
    // cabin 2 gives 5 as the next bonus cabin.
    game.run.lives = 5;
    game.run.nextBonusCabin = 0;
    play("\"zapis\" Enter Right Esc z", continueSavedGame);
    EXPECT_EQ(game.run.cabinNumber, 3) << "the saved board was solved; cabin 3 was left";
    EXPECT_EQ(game.run.lives, 3);
    EXPECT_EQ(game.run.nextBonusCabin, 5);
    // This is CabinB with its start cell emptied, which shows that cabin 3 of the set followed the
    // saved board.
    EXPECT_EQ(game.view.lastPlayGrid().cells, cabinFromRows({"ES.", "", "o"}).cells);
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            ASSERT_TRUE(cellIsBlack(x, y)) << "the play area is cleared after the game";
        }
    }
}

TEST_F(LoadingTest, ContinuedGameGivesTheLivesOfAStartGame) {
    writeSet("zestaw", {CabinB, CabinB, CabinB, CabinB, CabinB, CabinB});
    ASSERT_TRUE(writeSavedGame("przed5.sav", {"zestaw", 1, 4}, cabinFromRows(CabinA)).written());
    startWith("zestaw");
    play("\"przed5\" Enter Right Esc", continueSavedGame);
    EXPECT_EQ(game.run.cabinNumber, 6);
    // The save holds 1 life, and reaching cabin 5 adds one.
    EXPECT_EQ(game.run.lives, 2) << "the life of cabin 5";
    EXPECT_EQ(game.run.nextBonusCabin, 10);
    const struct {
        int saved, next;
    } bonus[] = {{0, 5}, {1, 5}, {4, 5}, {5, 10}, {9, 10}, {10, 15}, {254, 255}};
    // The next bonus cabin is the first multiple of five above the saved number: 4 gives 5, but 5
    // itself gives 10.
    for (const auto& b : bonus) {
        EXPECT_EQ(nextBonusCabinAfter(b.saved), b.next) << b.saved;
    }
}

TEST_F(LoadingTest, OnlyTheFirstTenCharactersOfTheNameCount) {
    // The set has two cabins and the save is in the second, so no further cabin replaces the
    // solved board.
    writeSet("zestaw", {CabinB, CabinB});
    ASSERT_TRUE(writeSavedGame("abcdefghij.sav", {"zestaw", StartLives, 2}, cabinFromRows(CabinA))
                    .written());
    startWith("zestaw");
    // Twelve letters are typed; the file is found only if the last two are dropped.
    play("\"abcdefghijkl\" Enter Right z", continueSavedGame);
    EXPECT_EQ(game.menu.promptText, "abcdefghij");
    EXPECT_EQ(game.view.lastPlayGrid().cells, cabinFromRows({".ES"}).cells)
        << "the saved board, solved";
    EXPECT_TRUE(keyPressed()) << "the key after KONIEC is left for the menu";
}

TEST_F(LoadingTest, DamagedFilesAreReportedAndChangeNothing) {
    writeSet("morvi", {CabinC});
    writeText("DANE/krotki.sav", std::string(100, '\0'));
    // This save is written normally, but names a set that the test never creates.
    ASSERT_TRUE(
        writeSavedGame("bezzest.sav", {"zniknal", StartLives, 0}, cabinFromRows(CabinA)).written());
    writeText("DANE/ucinek.gra", "\x0a");
    const struct {
        const char* keys;
        std::function<void(Game&)> action;
    } cases[] = {
        {"\"krotki\" Enter z", continueSavedGame},
        {"\"bezzest\" Enter z", continueSavedGame},
        {"\"ucinek\" Enter z", loadLevelSetFromMenu},
    };
    for (const auto& c : cases) {
        startWith("morvi");
        const GameState before = GameState::of(game.run);
        play(c.keys, c.action);
        // The z at the end of each script has to be used up by the message; a load that failed
        // silently would leave it waiting.
        EXPECT_FALSE(keyPressed()) << c.keys << ": the message box took its key";
        EXPECT_EQ(GameState::of(game.run), before) << c.keys;
    }
}

} // namespace
} // namespace kajuta::test
