#pragma once
// The level editor: a board with a cursor, a palette column, the cabin label and the
// function-key legend, run from the main menu's "Edytor" until Esc.
//
// Contract:
// - runEditor puts the game's list aside (FirstCabin, CabinCount, CabinNumber, and also
//   LevelSetName and ReservedByte, which F5 changes), works on a list of its own that starts
//   as one Empty cabin, and on Esc releases that whole list and puts the game's values back.
//   CurrentCabin and the game's cabins are never touched. Nothing is saved on Esc. A run
//   that ends inside the editor (an exception) gives the game's values back the same way.
// - Between keys: editCabin is the CabinNumber-th cabin of the editor's list,
//   1 <= CabinNumber <= CabinCount, and the cursor picture lies once, by exclusive-or, at
//   (cursorX, cursorY), which is always the top-left pixel of a board cell.
// - Every command starts and ends with the whole screen as viewport, font 1 size 3 aligned
//   left and top, colour 15.
// - F1 with 255 cabins does nothing. F4 and F6 write through writeLevelSet, which never
//   harms the old file; a refused name or a failed write is shown in a message box. F5
//   shows a missing or damaged file in a message box and changes nothing else; a refused
//   code shows the first cabin of the editor's own list with the cursor on cell (1, 1).

#include "dialogs/key_help.h"
#include "model/board_screen.h"
#include "model/cabin.h"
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
    Cabin* editCabin = nullptr;
    std::uint16_t cursorX = BoardLeft;
    std::uint16_t cursorY = BoardTop;
    std::uint8_t selectedEntry = 1;
    Cabin* savedFirstCabin = nullptr;
    std::uint8_t savedCabinCount = 0;
    std::int16_t savedCabinNumber = 0;
    std::string savedLevelSetName;
    std::uint8_t savedReservedByte = 0;
    bool leaving = false;
    std::optional<PointerButton> painting; // the button held since a press on the board
};

// What F8 in the editor lists.
const KeyHelp& editorKeyHelp();

// The whole editor: entering, the key loop until Esc, leaving.
void runEditor();

// The parts of runEditor, for the tests.
void enterEditor(EditorState& editor);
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
void leaveEditor(EditorState& editor);

// The cursor's board cell, column 1..22 and row 1..14.
int cursorColumn(const EditorState& editor);
int cursorRow(const EditorState& editor);
// Draws the cursor picture by exclusive-or at (cursorX, cursorY): a second call removes it.
void drawEditorCursor(const EditorState& editor);

// The seven palette slots around `entry` (1..21), the selected one in slot 3.
void drawPalette(int entry);
// The picture palette slot `slot` (0..6) shows for the selected `entry`.
int palettePicture(int entry, int slot);

// "Kajuta : " and CabinNumber, in the cleared label area.
void drawCabinLabel();

// The function keys.
void editorNewCabin(EditorState& editor);
void editorNextCabin(EditorState& editor);
void editorPreviousCabin(EditorState& editor);
void editorSaveAll(EditorState& editor);
void editorReadLevelSet(EditorState& editor);
void editorSaveLocked(EditorState& editor);
void editorTestPlay(EditorState& editor);

} // namespace kajuta
