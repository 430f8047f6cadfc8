// The editor's function keys: new, next and previous cabin, save, read, save locked and
// test play, and the cabin label they share.
#include "editor/editor.h"

#include "dialogs/boxes.h"
#include "dialogs/prompt.h"
#include "files/file_messages.h"
#include "files/file_names.h"
#include "files/level_set.h"
#include "files/pictures.h"
#include "game/board_drawing.h"
#include "game/run_game.h"
#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "game/session_input.h"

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

void writeAndReport(const EditorState& editor, const std::string& name, bool locked,
                    std::string_view code) {
    const WriteResult result =
        writeLevelSet(editor.levelSet, name + LevelSetExtension, locked, code);
    if (!result.written()) {
        showMessage(BoxX, BoxY, result.message);
        return;
    }
    announceToPlayer(savedFileText(name + LevelSetExtension));
}

void redrawBoard(const EditorState& editor) {
    clearPlayArea();
    drawCabin(editor.view->pictures(), editCabin(editor));
}

// The board after a read that went ahead or was refused: the list's first cabin, the
// cursor on cell (1, 1).
void showFirstCabin(EditorState& editor) {
    editor.cabinNumber = 1;
    redrawBoard(editor);
    drawCabinLabel(editor);
    editor.cursorX = BoardLeft;
    editor.cursorY = BoardTop;
    drawEditorCursor(editor);
}

void readNamedLevelSet(EditorState& editor, const std::string& name) {
    setWholeScreenViewport();
    const LoadResult result =
        readLevelSet(name + LevelSetExtension, editor.levelSet, askLevelSetCode);
    if (result.outcome == LoadOutcome::Missing || result.outcome == LoadOutcome::Unreadable ||
        result.outcome == LoadOutcome::Damaged) {
        showMessage(BoxX, BoxY, result.message);
        return;
    }
    // A set of 0 cabins leaves one Empty cabin; the editor counts it, so that what is
    // built on it, and on cabins added after it, is what F4 and F6 write.
    if (result.loaded() && editor.levelSet.cabinCount == 0) {
        editor.levelSet.cabinCount = 1;
    }
    showFirstCabin(editor);
}

} // namespace

void drawCabinLabel(const EditorState& editor) {
    setViewport(LabelX, LabelY, 500, 400);
    clearViewport();
    setWholeScreenViewport();
    drawText(LabelX, LabelY, translate("Kajuta : ") + numberToText(editor.cabinNumber));
}

void editorNewCabin(EditorState& editor) {
    LevelSet& set = editor.levelSet;
    if (set.cabinCount >= MostCabins) {
        return;
    }
    ++set.cabinCount;
    editor.cabinNumber = set.cabinCount;
    clearPlayArea();
    drawCabinLabel(editor);
    drawEditorCursor(editor);
    appendCabin(set);
}

void editorNextCabin(EditorState& editor) {
    if (editor.levelSet.cabinCount <= editor.cabinNumber) {
        return;
    }
    ++editor.cabinNumber;
    clearPlayArea();
    drawCabinLabel(editor);
    drawCabin(editor.view->pictures(), editCabin(editor));
    drawEditorCursor(editor);
}

void editorPreviousCabin(EditorState& editor) {
    if (editor.cabinNumber <= 1) {
        return;
    }
    --editor.cabinNumber;
    clearPlayArea();
    drawCabinLabel(editor);
    drawCabin(editor.view->pictures(), editCabin(editor));
    drawEditorCursor(editor);
}

void editorSaveAll(EditorState& editor) {
    const std::string name = askInStrip(EditorStrip, NameLabel, LevelSetWriteNamePrompt);
    if (confirmWrite(name)) {
        writeAndReport(editor, name, false, "");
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

void editorSaveLocked(EditorState& editor) {
    const std::string name = askInStrip(EditorStrip, NameLabel, LevelSetWriteNamePrompt);
    clearViewport();
    drawText(EditorStrip.labelX, 0, translate(CodeLabel));
    drawStripOutline();
    const std::string code = promptText(EditorCodePrompt);
    if (confirmWrite(name)) {
        writeAndReport(editor, name, true, code);
    }
}

void editorTestPlay(EditorState& editor) {
    ScreenPlayView& view = *editor.view;
    spiralWipe(view.pictures());
    SessionPlayInput input;
    view.setPlace({editor.levelSet.name, editor.game->lives, editor.cabinNumber});
    if (playCabin(editCabin(editor), false, view, input) == PlayResult::GaveUp) {
        takeLifeForGivingUp(*editor.game);
    }
    setWholeScreenViewport();
    setTextStyle(1, 0, 3);
    setTextAlign(HorizontalAlign::Left, VerticalAlign::Top);
    setColor(15);
    redrawBoard(editor);
    drawEditorCursor(editor);
}

} // namespace kajuta
