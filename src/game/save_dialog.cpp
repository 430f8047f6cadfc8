#include "game/save_dialog.h"

#include "dialogs/boxes.h"
#include "dialogs/prompt.h"
#include "files/file_messages.h"
#include "files/file_names.h"
#include "files/saved_game.h"
#include "platform/session.h"
#include "screen/graphics.h"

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

void writeGame(const std::string& name, const SavedGamePlace& place, const Cabin& grid) {
    const WriteResult result = writeSavedGame(name + SavedGameExtension, place, grid);
    if (!result.written()) {
        showMessage(BoxX, BoxY, result.message);
        return;
    }
    announceToPlayer(savedFileText(name + SavedGameExtension));
}

} // namespace

void saveDuringPlay(const SavedGamePlace& place, const Cabin& grid) {
    const std::string name =
        askInStrip(PlaySaveStrip, NameLabel,
                   withCompletion(NamePrompt, SavedGameExtension, ReadableNameLength));
    // A name that cannot be written under is refused before any question about the file.
    if (const std::string refusal = writeRefusalText(name + SavedGameExtension); !refusal.empty()) {
        clearViewport();
        setWholeScreenViewport();
        showMessage(BoxX, BoxY, refusal);
        return;
    }
    const bool confirmed = saveConfirmed(name);
    clearViewport();
    setWholeScreenViewport();
    if (confirmed) {
        writeGame(name, place, grid);
    }
}

} // namespace kajuta
