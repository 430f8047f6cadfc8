#pragma once
// Start-up, the main menu and shut-down.

#include "dialogs/key_help.h"
#include "game/screen_view.h"
#include "model/game_run.h"

#include <cstdint>
#include <string>

#include <string_view>

namespace kajuta {

// The main menu: the highlighted bar, the name typed last at a prompt, and whether the
// program is to end.
struct MenuState {
    std::int16_t cursorY = 0;
    std::string promptText;
    bool quitRequested = false;
};

// What the program keeps from start-up to shut-down: the run, the menu, and the view that
// plays and draws on the screen with the pictures read at start-up.
struct Game {
    GameRun run;
    MenuState menu;
    ScreenPlayView view;
};

// What the settings allow in play: the undo key and the hint key.
struct PlayAllowances {
    bool undo = true;
    bool hints = true;
};

// What "Edytor" runs: the level editor. The editor is a layer above the game (it plays
// cabins on the game's screen), so the program hands it to the menu. It works on a level
// set of its own; of the game's run it uses the lives and the level set's name and
// reserved byte, and it draws and test-plays on the game's view.
using EditorEntry = void (*)(GameRun& run, ScreenPlayView& view);

// The program: start-up, then the menu loop until Esc or "Koniec". Returns the exit code.
// A start message (what is wrong with the settings file) is shown once in a message box
// over the menu, before its first key.
int runProgram(EditorEntry editor, std::string_view startMessage = {}, PlayAllowances allowed = {});
// The start-up that runProgram begins with: the title screen, the graphics screen, the
// pictures, the menu screen and the default level set, as far as the menu loop.
void startUp(Game& game);

void drawMenuScreen(Game& game);
// What F1 in the menu lists.
const KeyHelp& menuKeyHelp();
// Inverts every pixel of the rectangle, corners included: 0 becomes 15, anything else 0.
void invertRectangle(int x1, int y1, int x2, int y2);
// One key of the menu loop (read here), acted on as the menu does. A press of the left
// mouse button (or a tap) on an entry's bar comes first as the keys that move the bar to
// that entry and run it, so that a recording holds keys only.
void runMenuKey(Game& game, EditorEntry editor);

} // namespace kajuta
