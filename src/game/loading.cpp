#include "game/loading.h"

#include "dialogs/boxes.h"
#include "dialogs/prompt.h"
#include "files/file_messages.h"
#include "files/file_names.h"
#include "files/level_set.h"
#include "files/saved_game.h"
#include "game/run_game.h"
#include "game/screen_layout.h"
#include "model/globals.h"
#include "screen/graphics.h"

#include <string>

namespace kajuta {

namespace {

// Draws the prompt's outline and label in the strip and reads a name into MenuPromptText.
// Tab completes to the names of files with `extension`.
void askForName(const PromptStrip& strip, const char* extension) {
    globals.MenuPromptText =
        askInStrip(strip, NameLabel, withCompletion(MenuNamePrompt, extension));
}

void reportProblem(const std::string& message) {
    setWholeScreenViewport();
    showMessage(BoxX, BoxY, message);
}

void playSavedGame(SavedGameResult& saved) {
    globals.SavedCabin = std::move(saved.cabin);
    globals.CurrentCabin = globals.SavedCabin.get();
    globals.NextBonusCabin = static_cast<std::int16_t>(nextBonusCabinAfter(globals.CabinNumber));
    clearPlayArea();
    runGame();
    clearPlayArea();
}

} // namespace

int nextBonusCabinAfter(int cabinNumber) {
    if (cabinNumber < 0) {
        return BonusCabinStep;
    }
    return (cabinNumber / BonusCabinStep + 1) * BonusCabinStep;
}

void loadLevelSetFromMenu() {
    askForName(MenuLoadStrip, LevelSetExtension);
    const std::string name = globals.MenuPromptText;
    if (!fileExists("Dane\\" + name + ".gra")) {
        reportProblem(levelSetMissingText(name));
    } else if (const LoadResult result = readLevelSet(name + ".gra"); result.loaded()) {
        globals.CurrentCabin = globals.FirstCabin;
        clearPlayArea();
        globals.CabinNumber = 1;
    } else {
        reportProblem(result.message);
    }
    // The strip cleared ends at x = 630, the right edge of the prompt's outline.
    setStripViewport(MenuContinueStrip);
    clearViewport();
    setWholeScreenViewport();
}

void continueSavedGame() {
    askForName(MenuContinueStrip, SavedGameExtension);
    const std::string name = globals.MenuPromptText;
    if (!fileExists("DANE\\" + name + ".sav")) {
        reportProblem(savedGameMissingText(name));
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
    playSavedGame(saved);
}

} // namespace kajuta
