/*
 * Asks the player for a file name in a strip of the menu, then either loads another level set or
 * carries on a saved game. Both paths check that the file exists before reading it, and report a
 * failure in a message box. A saved game is played to its end here, and control then returns to
 * the menu's caller.
 */
#include "game/loading.h"

#include "dialogs/boxes.h"
#include "dialogs/prompt.h"
#include "files/file_messages.h"
#include "files/file_names.h"
#include "files/level_set.h"
#include "files/saved_game.h"
#include "game/run_game.h"
#include "game/screen_layout.h"
#include "screen/graphics.h"

#include <string>

namespace kajuta {

namespace {

// Draws the prompt's outline and label in the strip and reads a name into the menu's prompt
// text. Tab completes to the names of files with `extension`.
const std::string& askForName(MenuState& menu, const PromptStrip& strip, const char* extension) {
    menu.promptText = askInStrip(strip, NameLabel, withCompletion(MenuNamePrompt, extension));
    return menu.promptText;
}

void reportProblem(const std::string& message) {
    setWholeScreenViewport();
    showMessage(BoxX, BoxY, message);
}

void playSavedGame(Game& game, SavedGameResult& saved) {
    GameRun& run = game.run;
    // The move replaces the whole run, so the bonus cabin has to be set after it.
    run = std::move(saved.run);
    run.nextBonusCabin = static_cast<std::int16_t>(nextBonusCabinAfter(run.cabinNumber));
    clearPlayArea();
    runGame(run, game.view);
    clearPlayArea();
}

} // namespace

int nextBonusCabinAfter(int cabinNumber) {
    // Division truncates toward zero, so without this case cabin -7 would give (-1 + 1) * 5 = 0.
    if (cabinNumber < 0) {
        return BonusCabinStep;
    }
    // Cabin 7 gives (7 / 5 + 1) * 5 = 10; cabin 5 gives 10 too, not itself.
    return (cabinNumber / BonusCabinStep + 1) * BonusCabinStep;
}

void loadLevelSetFromMenu(Game& game) {
    const std::string name = askForName(game.menu, MenuLoadStrip, LevelSetExtension);
    if (!fileExists("Dane\\" + name + ".gra")) {
        reportProblem(levelSetMissingText(name));
    } else if (const LoadResult result = readLevelSet(name + ".gra", game.run.levelSet);
               result.loaded()) {
        clearPlayArea();
        game.run.startAt(1);
    } else {
        reportProblem(result.message);
    }
    // The strip cleared ends at x = 630, the right edge of the prompt's outline.
    setStripViewport(MenuContinueStrip);
    clearViewport();
    setWholeScreenViewport();
}

void continueSavedGame(Game& game) {
    const std::string name = askForName(game.menu, MenuContinueStrip, SavedGameExtension);
    if (!fileExists("DANE\\" + name + ".sav")) {
        reportProblem(savedGameMissingText(name));
        // reportProblem has switched to the whole screen, so the strip is selected again;
        // otherwise the clearing would not be limited to it.
        setStripViewport(MenuContinueStrip);
        clearViewport();
        setWholeScreenViewport();
        return;
    }
    clearViewport();
    setWholeScreenViewport();
    SavedGameResult saved = readSavedGame(name + ".sav");
    if (!saved.loaded()) {
        reportProblem(saved.message);
        return;
    }
    playSavedGame(game, saved);
}

} // namespace kajuta
