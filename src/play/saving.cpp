#include "play/saving.h"

#include "dialogs/boxes.h"
#include "dialogs/prompt.h"
#include "files/saved_game.h"
#include "model/globals.h"
#include "platform/graphics.h"

#include <string>

namespace kajuta {

namespace {

// True when no saved game of that name exists, or the player agrees to replace it.
bool saveConfirmed(const std::string& name) {
    if (!fileExists("DANE\\" + name + SavedGameExtension)) {
        return true;
    }
    setWholeScreenViewport();
    const bool confirmed = askYesNo(BoxX, BoxY, overwriteQuestionText(name)) == 'T';
    setStripViewport(PlaySaveStrip);
    return confirmed;
}

void writeGame(const std::string& name) {
    const WriteResult result = writeSavedGame(name + SavedGameExtension, globals.PlayGrid);
    if (!result.written()) {
        showMessage(BoxX, BoxY, result.message);
    }
}

} // namespace

void saveDuringPlay(PlayState& state) {
    // The saved cabin starts the player where it stands; the tile under the player comes
    // back afterwards, so a Teleport, the Exit or the Source is not lost to the save.
    const TileCode underPlayer = getCell(state.playerX, state.playerY, globals.PlayGrid);
    setCell(state.playerX, state.playerY, Start, globals.PlayGrid);
    const std::string name =
        askInStrip(PlaySaveStrip, NameLabel, withCompletion(NamePrompt, SavedGameExtension));
    const bool confirmed = saveConfirmed(name);
    clearViewport();
    setWholeScreenViewport();
    if (confirmed) {
        writeGame(name);
    }
    setCell(state.playerX, state.playerY, underPlayer, globals.PlayGrid);
}

} // namespace kajuta
