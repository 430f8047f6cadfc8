/*
 * Presses F9 in a running play and checks the file it writes and the play it returns to. The name
 * and any answers are typed ahead, because press returns only after F9 has read them; an empty key
 * queue afterwards shows that it took exactly those keys. The play grid doesn't hold the player,
 * so a save must add the '@' to what it writes and leave the play grid as it was.
 */
#include "files_fixture.h"
#include "play_fixture.h"

#include "files/saved_game.h"

namespace kajuta::test {
namespace {

class SavingTest : public GameFilesTest {
  protected:
    void SetUp() override {
        GameFilesTest::SetUp();
        // The set name, the lives and the cabin number that go into the header of each save.
        testView().setPlace({"zestaw", 4, 3});
    }
    // The grid stored in a saved game.
    static std::vector<std::string> savedRows(const std::string& file) {
        const std::vector<std::uint8_t> bytes = readBytes(fs::path("DANE") / file);
        EXPECT_EQ(bytes.size(), 322u);
        Cabin cabin;
        // A file of another size would overrun the grid, so it gives the rows of an empty cabin
        // besides the failed check. ASSERT_EQ can't be used in a function that returns a value.
        if (bytes.size() == 322) {
            std::copy(bytes.begin() + 14, bytes.end(), cabin.cells.bytes.begin());
        }
        return gridRows(cabin);
    }
    // True when the strip in the lower part of the status panel is all black, so nothing of the F9
    // dialogue remains.
    static bool stripCleared() {
        for (int y = 440; y <= 478; ++y) {
            for (int x = 180; x <= 630; ++x) {
                if (getPixel(x, y) != 0) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST_F(SavingTest, F9WithANewNameWritesTheGameAndPlayGoesOn) {
    PlayState state = setUpPlay(cabinFromRows({"@.o", "SE"}), false, testView(), sessionInput());
    press(state, "Right");
    const std::vector<std::string> before = playRows(state);
    typeKeys(keys("\"gra1\" Enter"));
    press(state, "F9");
    EXPECT_FALSE(keyPressed());
    const std::vector<std::uint8_t> bytes = readBytes("DANE/gra1.sav");
    ASSERT_EQ(bytes.size(), 322u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 1 + bytes[0]), "zestaw");
    EXPECT_EQ(bytes[11], 4);
    // The shift binds tighter than the |, so this puts the low byte at 12 and the high byte at 13
    // together.
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 3);
    std::vector<std::string> expected = before;
    // The player stands on column 2 of row 1 after one Right, and this is the only cell where the
    // file and the play grid differ.
    expected[0][1] = '@';
    EXPECT_EQ(savedRows("gra1.sav"), expected);
    EXPECT_EQ(playRows(state), before) << "the play grid is as it was";
    EXPECT_TRUE(stripCleared());
    EXPECT_EQ(getViewport(), Viewport{});
    press(state, "Right");
    EXPECT_EQ(state.playerX, 3) << "play goes on where it was";
    EXPECT_EQ(shownStatus().vialsCollected, 1);
}

TEST_F(SavingTest, ExistingNameIsReplacedOnlyWhenTheAnswerIsT) {
    writeText("DANE/stary.sav", "old contents");
    PlayState state = setUpPlay(cabinFromRows({"@"}), false, testView(), sessionInput());
    // Both cases of the letter refuse, and the old file must then survive byte for byte.
    for (const char* answer : {"N", "n"}) {
        typeKeys(keys(std::string("\"stary\" Enter ") + answer));
        press(state, "F9");
        EXPECT_FALSE(keyPressed());
        EXPECT_EQ(readText("DANE/stary.sav"), "old contents") << answer;
        EXPECT_TRUE(stripCleared());
        EXPECT_EQ(playRows(state)[0][0], '.');
    }
    typeKeys(keys("\"stary\" Enter x T"));
    press(state, "F9");
    EXPECT_EQ(readBytes("DANE/stary.sav").size(), 322u) << "keys other than T and N are ignored";
    EXPECT_EQ(savedRows("stary.sav")[0][0], '@');
}

// Every move, push, vial and blast so far is in the saved grid.
TEST_F(SavingTest, SavedGridHoldsEverythingDoneSoFar) {
    PlayState state = setUpPlay(cabinFromRows({"@-..o", "..o", "", "X", "", "", "S..E"}), false,
                                testView(), sessionInput());
    // The two Rights push the '-' from column 2 to 4, and the first Down takes the vial in row 2.
    // The next moves lead to column 1 of row 3, right above the X.
    press(state, "Right Right Down Down Right Left Left Left s");
    idle(state, 200);
    const std::vector<std::string> before = playRows(state);
    EXPECT_EQ(before[0].substr(0, 5), "...-o");
    EXPECT_EQ(before[1].substr(0, 3), "...");
    EXPECT_EQ(shownStatus().vialsCollected, 1);
    EXPECT_EQ(before[3].substr(0, 3), "...") << "the explosive went off";
    typeKeys(keys("\"stan\" Enter"));
    press(state, "F9");
    std::vector<std::string> expected = before;
    expected[state.playerY - 1][state.playerX - 1] = '@';
    EXPECT_EQ(savedRows("stan.sav"), expected);
}

TEST_F(SavingTest, TileUnderThePlayerComesBackAfterTheSave) {
    for (char tile : std::string("TES.")) {
        PlayState state = setUpPlay(cabinFromRows({std::string("@") + tile + "T"}), false,
                                    testView(), sessionInput());
        press(state, "Right");
        // The name differs for each tile, because a name already in use would bring up the
        // question about replacing it and these keys hold no answer.
        const std::string name = std::string("na") + (tile == '.' ? 'p' : tile);
        typeKeys(keys("\"" + name + "\" Enter"));
        press(state, "F9");
        // The file has '@' in place of the tile, so only the play grid still knows what lies under
        // the player.
        EXPECT_EQ(savedRows(name + ".sav")[0].substr(0, 3), std::string(".@T")) << tile;
        EXPECT_EQ(playRows(state)[0][1], tile) << tile;
    }
}

TEST_F(SavingTest, NameThatCannotBeUsedIsReportedAndNothingIsWritten) {
    PlayState state = setUpPlay(cabinFromRows({"@"}), false, testView(), sessionInput());
    typeKeys(keys("\"a/b\" Enter z"));
    press(state, "F9");
    EXPECT_FALSE(keyPressed()) << "the message box took its key";
    EXPECT_TRUE(directoryEntries("DANE").empty());
    EXPECT_EQ(playRows(state)[0][0], '.');
}

} // namespace
} // namespace kajuta::test
