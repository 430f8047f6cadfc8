// The mouse in the menu: a press of the left button on an entry's bar moves the bar there
// and runs the entry, as the keys that do the same, and a recording holds those keys.
#include "game/menu.h"

#include "files/pictures.h"
#include "window_fixture.h"

namespace kajuta::test {
namespace {

// At scale 1 the window's pixels are the screen's.
void click(Uint8 button, int x, int y) {
    pushButton(true, button, x, y);
    pushButton(false, button, x, y);
}

void noEditor(GameRun&, ScreenPlayView&) {
    ADD_FAILURE() << "the editor ran";
}

class MenuMouseTest : public RecordedWindowTest {
  protected:
    void SetUp() override {
        RecordedWindowTest::SetUp();
        openGraphics();
        game.view.usePictures(readPictureBank(BuiltPictureBank));
        drawMenuScreen(game);
        game.run.levelSet.cabinCount = 0; // "Start" then does nothing
    }

    Game game;
};

TEST_F(MenuMouseTest, APressOnAnEntryMovesTheBarThereAndRunsIt) {
    pushKey(SDLK_DOWN);
    pushKey(SDLK_DOWN);
    click(SDL_BUTTON_LEFT, 60, 12); // "Start", from "Kontynuuj"
    runMenuKey(game, noEditor);
    runMenuKey(game, noEditor);
    EXPECT_EQ(game.menu.cursorY, 70);
    runMenuKey(game, noEditor); // takes the press, as keys: Up Up Enter
    for (int key = 0; key < 3; ++key) {
        runMenuKey(game, noEditor);
    }
    EXPECT_EQ(game.menu.cursorY, 10);
    EXPECT_FALSE(game.menu.quitRequested);

    // Beside, below and under the bars, and the other buttons: nothing.
    click(SDL_BUTTON_LEFT, 151, 140);
    click(SDL_BUTTON_LEFT, 4, 140);
    click(SDL_BUTTON_LEFT, 60, 175);
    click(SDL_BUTTON_LEFT, 60, 9);
    click(SDL_BUTTON_RIGHT, 60, 140);
    click(SDL_BUTTON_LEFT, 150, 145); // "Koniec", at the bar's right edge
    while (!game.menu.quitRequested) {
        runMenuKey(game, noEditor);
    }
    EXPECT_EQ(game.menu.cursorY, 130);
    EXPECT_EQ(recordedWords(), (std::vector<std::string>{"Down", "Down", "Up", "Up", "Enter",
                                                         "Down", "Down", "Down", "Down", "Enter"}));
}

TEST_F(MenuMouseTest, ThePixelRowEachBarBeginsOnBelongsToIt) {
    // Neighbouring bars share a row; the press there is the lower entry's.
    click(SDL_BUTTON_LEFT, 5, 130);
    while (!game.menu.quitRequested) {
        runMenuKey(game, noEditor);
    }
    EXPECT_EQ(recordedWords(), (std::vector<std::string>{"Down", "Down", "Down", "Down", "Enter"}));
}

} // namespace
} // namespace kajuta::test
