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

class LoadingTest : public GameFilesTest {
  protected:
    // Writes a level set of the given cabins as DANE\name.gra.
    static void writeSet(const std::string& name,
                         const std::vector<std::vector<std::string>>& cabins) {
        releaseCabinList(globals.FirstCabin);
        newCabinList();
        globals.FirstCabin->cells = cabinFromRows(cabins.front()).cells;
        for (std::size_t i = 1; i < cabins.size(); ++i) {
            appendCabin()->cells = cabinFromRows(cabins[i]).cells;
        }
        globals.CabinCount = static_cast<std::uint8_t>(cabins.size());
        ASSERT_TRUE(writeLevelSet(name + ".gra", false, "").written());
    }
    // The menu as start-up leaves it, with `name` loaded.
    static void startWith(const std::string& name) {
        drawMenuScreen();
        ASSERT_TRUE(readLevelSet(name + ".gra").loaded());
        globals.CurrentCabin = globals.FirstCabin;
        clearPlayArea();
        globals.CabinNumber = 1;
    }
    static void play(const std::string& script, const std::function<void()>& action) {
        std::vector<ScriptKey> scripted;
        for (const KeyPress& key : keys(script)) {
            scripted.push_back({0, key});
        }
        setScriptedKeys(scripted, 100000);
        EXPECT_NO_THROW(action()) << script;
    }
};

const std::vector<std::string> CabinA = {"@ES"};          // solved by Right
const std::vector<std::string> CabinB = {"ES@", "", "o"}; // never solved by Right or Left
const std::vector<std::string> CabinC = {"@..ES"};

TEST_F(LoadingTest, OdczytajReplacesTheListAndKeepsTheLives) {
    writeSet("inny", {CabinA, CabinB});
    writeSet("morvi", {CabinC});
    startWith("morvi");
    globals.Lives = 2;
    globals.CabinNumber = 7;
    play("\"inny\" Enter", loadLevelSetFromMenu);
    EXPECT_EQ(globals.CabinCount, 2);
    EXPECT_EQ(globals.LevelSetName, "inny");
    EXPECT_EQ(globals.CurrentCabin, globals.FirstCabin);
    EXPECT_EQ(globals.FirstCabin->cells, cabinFromRows(CabinA).cells);
    EXPECT_EQ(globals.CabinNumber, 1);
    EXPECT_EQ(globals.Lives, 2);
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
        std::function<void()> action;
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
        const GameState before = GameState::now();
        const Framebuffer shown = screenWhenWaiting("\"brak\" Enter", c.action);
        resetPlatform();
        openGraphics();
        drawMenuScreen();
        clearPlayArea();
        const Framebuffer expected =
            screenWhenWaiting("", [&c] { showMessage(BoxX, BoxY, c.message); });
        for (int y = 143; y <= 257; ++y) {
            for (int x = 143; x <= 507; ++x) {
                ASSERT_EQ(shown[y * ScreenWidth + x], expected[y * ScreenWidth + x])
                    << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(GameState::now(), before) << c.name;
    }
}

TEST_F(LoadingTest, KontynuujPlaysTheSavedBoardThenTheNextCabinsOfTheSet) {
    writeSet("zestaw", {CabinC, CabinB, CabinB});
    // Saved in cabin 2 with a board of its own, solved by Right.
    globals.LevelSetName = "zestaw";
    globals.Lives = 3;
    globals.CabinNumber = 2;
    ASSERT_TRUE(writeSavedGame("zapis.sav", cabinFromRows(CabinA)).written());
    startWith("zestaw");
    globals.Lives = 5;
    globals.NextBonusCabin = 0;
    play("\"zapis\" Enter Right Esc z", continueSavedGame);
    EXPECT_EQ(globals.CabinNumber, 3) << "the saved board was solved; cabin 3 was left";
    EXPECT_EQ(globals.Lives, 3);
    EXPECT_EQ(globals.NextBonusCabin, 5);
    EXPECT_EQ(screenPlayView().lastPlayGrid().cells, cabinFromRows({"ES.", "", "o"}).cells);
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            ASSERT_TRUE(cellIsBlack(x, y)) << "the play area is cleared after the game";
        }
    }
}

TEST_F(LoadingTest, ContinuedGameGivesTheLivesOfAStartGame) {
    writeSet("zestaw", {CabinB, CabinB, CabinB, CabinB, CabinB, CabinB});
    globals.LevelSetName = "zestaw";
    globals.Lives = 1;
    globals.CabinNumber = 4;
    ASSERT_TRUE(writeSavedGame("przed5.sav", cabinFromRows(CabinA)).written());
    startWith("zestaw");
    play("\"przed5\" Enter Right Esc", continueSavedGame);
    EXPECT_EQ(globals.CabinNumber, 6);
    EXPECT_EQ(globals.Lives, 2) << "the life of cabin 5";
    EXPECT_EQ(globals.NextBonusCabin, 10);
    const struct {
        int saved, next;
    } bonus[] = {{0, 5}, {1, 5}, {4, 5}, {5, 10}, {9, 10}, {10, 15}, {254, 255}};
    for (const auto& b : bonus) {
        EXPECT_EQ(nextBonusCabinAfter(b.saved), b.next) << b.saved;
    }
}

TEST_F(LoadingTest, OnlyTheFirstTenCharactersOfTheNameCount) {
    writeSet("zestaw", {CabinB, CabinB});
    globals.LevelSetName = "zestaw";
    globals.CabinNumber = 2;
    ASSERT_TRUE(writeSavedGame("abcdefghij.sav", cabinFromRows(CabinA)).written());
    startWith("zestaw");
    play("\"abcdefghijkl\" Enter Right z", continueSavedGame);
    EXPECT_EQ(globals.MenuPromptText, "abcdefghij");
    EXPECT_EQ(screenPlayView().lastPlayGrid().cells, cabinFromRows({".ES"}).cells)
        << "the saved board, solved";
    EXPECT_TRUE(keyPressed()) << "the key after KONIEC is left for the menu";
}

TEST_F(LoadingTest, DamagedFilesAreReportedAndChangeNothing) {
    writeSet("morvi", {CabinC});
    writeText("DANE/krotki.sav", std::string(100, '\0'));
    globals.LevelSetName = "zniknal";
    ASSERT_TRUE(writeSavedGame("bezzest.sav", cabinFromRows(CabinA)).written());
    writeText("DANE/ucinek.gra", "\x0a");
    const struct {
        const char* keys;
        std::function<void()> action;
    } cases[] = {
        {"\"krotki\" Enter z", continueSavedGame},
        {"\"bezzest\" Enter z", continueSavedGame},
        {"\"ucinek\" Enter z", loadLevelSetFromMenu},
    };
    for (const auto& c : cases) {
        startWith("morvi");
        const GameState before = GameState::now();
        play(c.keys, c.action);
        EXPECT_FALSE(keyPressed()) << c.keys << ": the message box took its key";
        EXPECT_EQ(GameState::now(), before) << c.keys;
    }
}

} // namespace
} // namespace kajuta::test
