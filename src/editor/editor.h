#pragma once
// The level editor: a board with a cursor, a palette column, the cabin label and the
// function-key legend, run from the main menu's "Edytor" until Esc.
//
// Contract:
// - runEditor works on a level set of its own that starts as one Empty cabin, with the name
//   and reserved byte of the game's set (what F4 and F6 write until F5 reads another). The
//   game's level set and cabin are never touched; a test play given up costs a life of the
//   game's run. Nothing is saved on Esc.
// - Between keys: editCabin is the cabinNumber-th cabin of the editor's set,
//   1 <= cabinNumber <= cabinCount, and the cursor picture lies once, by exclusive-or, at
//   (cursorX, cursorY), which is always the top-left pixel of a board cell.
// - Every command starts and ends with the whole screen as viewport, font 1 size 3 aligned
//   left and top, colour 15.
// - F1 with 255 cabins does nothing. F4 and F6 write through writeLevelSet, which never
//   harms the old file; a refused name or a failed write is shown in a message box. F5
//   shows a missing or damaged file in a message box and changes nothing else; a refused
//   code shows the first cabin of the editor's own list with the cursor on cell (1, 1).

#include "dialogs/key_help.h"
#include "files/pictures.h"
#include "game/screen_view.h"
#include "model/board_screen.h"
#include "model/cabin.h"
#include "model/game_run.h"
#include "platform/pointer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kajuta {

namespace EditorLayout {
constexpr int CursorRightmost = 600;
constexpr int CursorLowest = 280;
constexpr int PaletteX = 60;
constexpr int PaletteTop = 17;
constexpr int PaletteStep = 30;
constexpr int PaletteSlots = 7;
constexpr int SelectedSlot = 3;
constexpr int LabelX = 160;
constexpr int LabelY = 330;
} // namespace EditorLayout

// The palette's keys: the next entry (shown below the selected one) and the previous one.
namespace EditorKey {
constexpr std::uint8_t PaletteNext = 'a';
constexpr std::uint8_t PalettePrevious = 'q';
} // namespace EditorKey

constexpr int PaletteEntries = 21;
constexpr int MostCabins = 255;

struct EditorState {
    // The level set being built: the editor's own.
    LevelSet levelSet;
    // The number of the cabin on the board.
    std::int16_t cabinNumber = 1;
    // The game's run, for the lives of a test play; never null while the editor runs.
    GameRun* game = nullptr;
    // The game's view: the pictures of the board and the palette, and the test play; never
    // null while the editor runs.
    ScreenPlayView* view = nullptr;
    std::uint16_t cursorX = BoardLeft;
    std::uint16_t cursorY = BoardTop;
    std::uint8_t selectedEntry = 1;
    bool leaving = false;
    std::optional<PointerButton> painting; // the button held since a press on the board
};

// What F8 in the editor lists.
const KeyHelp& editorKeyHelp();

// The cabin on the board.
Cabin& editCabin(EditorState& editor);
const Cabin& editCabin(const EditorState& editor);

// The whole editor: entering, the key loop until Esc.
void runEditor(GameRun& game, ScreenPlayView& view);

// The parts of runEditor, for the tests.
void enterEditor(EditorState& editor, GameRun& game, ScreenPlayView& view);
void runEditorKey(EditorState& editor);
// One step of the key loop: the next key, or the next mouse action as the keys that do it.
void runEditorInput(EditorState& editor);

// The mouse: a left press on a board cell moves the cursor there and places the selected
// entry, a right press moves there and erases (as the keys that select the EraseTool, place
// it and select the entry again), and dragging with that button held does the same on every
// further cell reached; a left press on a palette slot selects its entry, as that many a or
// q would; the wheel steps the palette (towards the player: a, away: q). Returns the keys
// that do it, from the editor's state as it is before them. A left press on a command of the
// legend below the board types its function key.
std::vector<KeyPress> editorKeysForPointer(EditorState& editor, const PointerEvent& event);
// The function key of the legend's command drawn at screen pixel (x, y), if any.
std::optional<KeyPress> legendKeyAt(int x, int y);

// The cursor's board cell, column 1..22 and row 1..14.
int cursorColumn(const EditorState& editor);
int cursorRow(const EditorState& editor);
// Draws the cursor picture by exclusive-or at (cursorX, cursorY): a second call removes it.
void drawEditorCursor(const EditorState& editor);

// The seven palette slots around `entry` (1..21), the selected one in slot 3.
void drawPalette(const PictureBank& pictures, int entry);
// The picture palette slot `slot` (0..6) shows for the selected `entry`.
int palettePicture(int entry, int slot);

// "Kajuta : " and the cabin's number, in the cleared label area.
void drawCabinLabel(const EditorState& editor);

// The function keys.
void editorNewCabin(EditorState& editor);
void editorNextCabin(EditorState& editor);
void editorPreviousCabin(EditorState& editor);
void editorSaveAll(EditorState& editor);
void editorReadLevelSet(EditorState& editor);
void editorSaveLocked(EditorState& editor);
void editorTestPlay(EditorState& editor);

} // namespace kajuta
