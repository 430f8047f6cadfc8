// The editor's function keys: new, next and previous cabin, save, read, save locked and
// test play, and the cabin label they share.
#include "editor/editor.h"

#include "dialogs/boxes.h"
#include "dialogs/prompt.h"
#include "files/file_messages.h"
#include "files/file_names.h"
#include "files/level_set.h"
#include "files/pictures.h"
#include "game/run_game.h"
#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "game/session_input.h"
#include "model/globals.h"
#include "platform/session.h"
#include "platform/translation.h"
#include "play/play_loop.h"
#include "screen/graphics.h"

#include <string>
#include <string_view>

namespace kajuta {

using namespace EditorLayout;

namespace {

// The name prompt of F4, F5 and F6: Tab offers the level sets there are.
// F5 reads any name; F4 and F6 write, so they offer only names the writers take.
constexpr PromptOptions LevelSetNamePrompt = withCompletion(NamePrompt, LevelSetExtension);
constexpr PromptOptions LevelSetWriteNamePrompt =
    withCompletion(NamePrompt, LevelSetExtension, ReadableNameLength);

void drawStripOutline() {
    drawRectangle(0, 0, EditorStrip.outlineWidth, EditorStrip.outlineHeight);
}

std::string levelSetPath(std::string_view directory, const std::string& name) {
    return std::string(directory) + name + LevelSetExtension;
}

// With the prompt strip as viewport: refuses a name that cannot be written under (with
// its message) and asks before an existing file is written over, then clears the strip
// and leaves the whole screen as viewport. True when the file may be written.
bool confirmWrite(const std::string& name) {
    if (const std::string refusal = writeRefusalText(name + LevelSetExtension); !refusal.empty()) {
        clearViewport();
        setWholeScreenViewport();
        showMessage(BoxX, BoxY, refusal);
        return false;
    }
    bool doSave = true;
    if (fileExists(levelSetPath("DANE\\", name))) {
        setWholeScreenViewport();
        doSave = askYesNo(BoxX, BoxY, overwriteQuestionText(name)) == 'T';
        setStripViewport(EditorStrip);
    }
    clearViewport();
    setWholeScreenViewport();
    return doSave;
}

void writeAndReport(const std::string& name, bool locked, std::string_view code) {
    const WriteResult result = writeLevelSet(name + LevelSetExtension, locked, code);
    if (!result.written()) {
        showMessage(BoxX, BoxY, result.message);
        return;
    }
    announceToPlayer(savedFileText(name + LevelSetExtension));
}

void redrawBoard(const EditorState& editor) {
    clearPlayArea();
    drawCabin(*editor.editCabin);
}

// The board after a read that went ahead or was refused: the list's first cabin, the
// cursor on cell (1, 1).
void showFirstCabin(EditorState& editor) {
    editor.editCabin = globals.FirstCabin;
    redrawBoard(editor);
    globals.CabinNumber = 1;
    drawCabinLabel();
    editor.cursorX = BoardLeft;
    editor.cursorY = BoardTop;
    drawEditorCursor(editor);
}

void readNamedLevelSet(EditorState& editor, const std::string& name) {
    setWholeScreenViewport();
    Cabin* const gameCurrentCabin = globals.CurrentCabin;
    const LoadResult result = readLevelSet(name + LevelSetExtension, askLevelSetCode);
    globals.CurrentCabin = gameCurrentCabin;
    if (result.outcome == LoadOutcome::Missing || result.outcome == LoadOutcome::Unreadable ||
        result.outcome == LoadOutcome::Damaged) {
        showMessage(BoxX, BoxY, result.message);
        return;
    }
    // A set of 0 cabins leaves one Empty cabin; the editor counts it, so that what is
    // built on it, and on cabins added after it, is what F4 and F6 write.
    if (result.loaded() && globals.CabinCount == 0) {
        globals.CabinCount = 1;
    }
    showFirstCabin(editor);
}

} // namespace

void drawCabinLabel() {
    setViewport(LabelX, LabelY, 500, 400);
    clearViewport();
    setWholeScreenViewport();
    drawText(LabelX, LabelY, translate("Kajuta : ") + numberToText(globals.CabinNumber));
}

void editorNewCabin(EditorState& editor) {
    if (globals.CabinCount >= MostCabins) {
        return;
    }
    ++globals.CabinCount;
    globals.CabinNumber = globals.CabinCount;
    clearPlayArea();
    drawCabinLabel();
    drawEditorCursor(editor);
    editor.editCabin = appendCabin();
}

void editorNextCabin(EditorState& editor) {
    if (globals.CabinCount <= globals.CabinNumber) {
        return;
    }
    ++globals.CabinNumber;
    clearPlayArea();
    drawCabinLabel();
    editor.editCabin = editor.editCabin->next;
    drawCabin(*editor.editCabin);
    drawEditorCursor(editor);
}

void editorPreviousCabin(EditorState& editor) {
    if (globals.CabinNumber <= 1) {
        return;
    }
    --globals.CabinNumber;
    clearPlayArea();
    drawCabinLabel();
    editor.editCabin = editor.editCabin->prev;
    drawCabin(*editor.editCabin);
    drawEditorCursor(editor);
}

void editorSaveAll(EditorState&) {
    const std::string name = askInStrip(EditorStrip, NameLabel, LevelSetWriteNamePrompt);
    if (confirmWrite(name)) {
        writeAndReport(name, false, "");
    }
}

void editorReadLevelSet(EditorState& editor) {
    const std::string name = askInStrip(EditorLoadStrip, NameLabel, LevelSetNamePrompt);
    if (fileExists(levelSetPath("Dane\\", name))) {
        readNamedLevelSet(editor, name);
    } else {
        setWholeScreenViewport();
        showMessage(BoxX, BoxY, levelSetMissingText(name));
    }
    setStripViewport(EditorStrip);
    clearViewport();
    setWholeScreenViewport();
}

void editorSaveLocked(EditorState&) {
    const std::string name = askInStrip(EditorStrip, NameLabel, LevelSetWriteNamePrompt);
    clearViewport();
    drawText(EditorStrip.labelX, 0, translate(CodeLabel));
    drawStripOutline();
    const std::string code = promptText(EditorCodePrompt);
    if (confirmWrite(name)) {
        writeAndReport(name, true, code);
    }
}

void editorTestPlay(EditorState& editor) {
    globals.NextBonusCabin = 1;
    spiralWipe();
    SessionPlayInput input;
    if (playCabin(*editor.editCabin, false, screenPlayView(), input) == PlayResult::GaveUp) {
        takeLifeForGivingUp();
    }
    setWholeScreenViewport();
    setTextStyle(1, 0, 3);
    setTextAlign(HorizontalAlign::Left, VerticalAlign::Top);
    setColor(15);
    redrawBoard(editor);
    drawEditorCursor(editor);
}

} // namespace kajuta
