// The editor's screen, cursor, palette, placing and key loop.
#include "editor/editor.h"

#include "dialogs/key_help.h"
#include "files/pictures.h"

#include "platform/keyboard.h"
#include "platform/translation.h"
#include "screen/graphics.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace kajuta {

using namespace EditorLayout;

namespace {

struct LegendText {
    int x;
    int y;
    const char* text;
};

// The braces and the digit after "{F" carry meaning: legendKeyAt cuts each text after every "}"
// and reads the key from that digit. A translation has to keep both for the mouse to work.
constexpr std::array<LegendText, 4> Legend = {{
    {5, 460, "{F1 - Nowa plansza}{F2 - Nastepna plansza}"},
    {254, 460, "{F3 - Poprzednia Plansza}{F4 - Nagraj Wszystko}"},
    {532, 460, "{F5 - Czytaj dane}"},
    {5, 440, "{F6 - Nagraj i zakoduj}{F7 - Start}"},
}};

constexpr int LegendColour = 10;
// Equal to the distance between the rows at 440 and 460, so their click areas meet without
// overlapping.
constexpr int LegendRowHeight = 20;

// Each key is a pair: a plain key has its code first and 0 second, an extended key has 0 first and
// its scan code second.
constexpr KeyHelpLine EditorKeys[] = {
    {"Strzalki",
     "ruch kursora",
     {{{0, ScanCode::Up}, {0, ScanCode::Down}, {0, ScanCode::Left}, {0, ScanCode::Right}}}},
    {"a", "nastepny element", {{{EditorKey::PaletteNext, 0}}}},
    {"q", "poprzedni element", {{{EditorKey::PalettePrevious, 0}}}},
    {"Spacja", "polozenie elementu", {{{KeyCode::Space, 0}}}},
    {"F1", "nowa plansza", {{{0, ScanCode::F1}}}},
    {"F2", "nastepna plansza", {{{0, ScanCode::F2}}}},
    {"F3", "poprzednia plansza", {{{0, ScanCode::F3}}}},
    {"F4", "nagraj wszystko", {{{0, ScanCode::F4}}}},
    {"F5", "czytaj dane", {{{0, ScanCode::F5}}}},
    {"F6", "nagraj i zakoduj", {{{0, ScanCode::F6}}}},
    {"F7", "start: proba gry na planszy", {{{0, ScanCode::F7}}}},
    {"Tab", "w nazwie: nastepna nazwa pliku", {{{KeyCode::Tab, 0}}}},
    {"Esc", "powrot do menu", {{{KeyCode::Esc, 0}}}},
    {"F8", "ta pomoc", {{{0, ScanCode::F8}}}},
};

void setEditorTextStyle() {
    setTextStyle(1, 0, 3);
    setTextAlign(HorizontalAlign::Left, VerticalAlign::Top);
    setColor(15);
}

void drawLegend() {
    setTextStyle(2, 0, 4);
    setColor(LegendColour);
    for (const LegendText& piece : Legend) {
        drawText(piece.x, piece.y, translate(piece.text));
    }
}

// The function key a legend text "{F4 - ...}" names; nothing for any other text.
std::optional<KeyPress> functionKeyNamed(std::string_view piece) {
    // The length is tested first so that piece[2] exists. "{F4 - ...}" adds 3 to the scan code of
    // F1, which relies on the scan codes of F1 to F9 being consecutive.
    if (piece.size() < 3 || piece.substr(0, 2) != "{F" || piece[2] < '1' || piece[2] > '9') {
        return std::nullopt;
    }
    return KeyPress{0, static_cast<std::uint8_t>(ScanCode::F1 + (piece[2] - '1'))};
}

} // namespace

// Finds the command by measuring the translated text piece by piece from the left, in the font
// drawLegend uses; with another font the areas would drift from what is on screen. The caller's
// font is put back before returning.
std::optional<KeyPress> legendKeyAt(int x, int y) {
    const TextSettings standing = getTextSettings();
    setTextStyle(2, 0, 4);
    std::optional<KeyPress> key;
    for (const LegendText& line : Legend) {
        if (y < line.y || y >= line.y + LegendRowHeight) {
            continue;
        }
        const std::string_view text = translate(line.text);
        int left = line.x;
        for (std::size_t begin = 0; begin < text.size() && !key;) {
            // Ends the piece just after the next "}", or at the end of the text when there is
            // none, so begin moves forward on every pass. In "{a}{b}" the pieces end at 3 and 6.
            const std::size_t end = std::min(text.find('}', begin), text.size() - 1) + 1;
            const std::string_view piece = text.substr(begin, end - begin);
            const int right = left + textWidth(piece);
            // The right edge belongs to the next piece, so one pixel never matches two commands.
            if (x >= left && x < right) {
                key = functionKeyNamed(piece);
            }
            left = right;
            begin = end;
        }
    }
    setTextStyle(standing.font, standing.direction, standing.size);
    return key;
}

namespace {

// The status panel and the menu go; the frame around the board stays.
void clearMenuAndStatus() {
    setViewport(160, 330, 638, 478);
    clearViewport();
    setViewport(1, 1, 150, 478);
    clearViewport();
    setWholeScreenViewport();
}

// Draws only slots 3 to 6, with pictures 1 to 4. The slots above them have no entry to show while
// entry 1 is selected, and enterEditor has just cleared that area.
void drawEntryOnePalette(const PictureBank& pictures) {
    for (int slot = SelectedSlot; slot < PaletteSlots; ++slot) {
        putPicture(PaletteX, PaletteTop + PaletteStep * slot, pictures[slot - SelectedSlot + 1],
                   DrawMode::Copy);
    }
}

// The first drawing removes the cursor at its old place, so the position may change only between
// the two calls. Changing it earlier would leave a stray cursor behind and put a second one on the
// board.
void stepCursor(EditorState& editor, int dx, int dy) {
    drawEditorCursor(editor);
    editor.cursorX = static_cast<std::uint16_t>(editor.cursorX + dx);
    editor.cursorY = static_cast<std::uint16_t>(editor.cursorY + dy);
    drawEditorCursor(editor);
}

// Copying a picture over the cell also wipes out the cursor lying there, so one exclusive-or
// drawing afterwards brings it back. Drawing it before the copy would lose it.
void placeSelectedEntry(EditorState& editor) {
    const PictureBank& pictures = editor.view->pictures();
    const int column = cursorColumn(editor);
    const int row = cursorRow(editor);
    // The eraser is a palette entry but never a cell value: the cabin gets Empty and the screen
    // the Blank picture.
    if (editor.selectedEntry == EraseTool) {
        setCell(column, row, Empty, editCabin(editor));
        putPicture(editor.cursorX, editor.cursorY, pictures[Picture::Blank], DrawMode::Copy);
        drawEditorCursor(editor);
        return;
    }
    putPicture(editor.cursorX, editor.cursorY, pictures[editor.selectedEntry], DrawMode::Copy);
    drawEditorCursor(editor);
    setCell(column, row, editor.selectedEntry, editCabin(editor));
}

void selectEntry(EditorState& editor, int step) {
    const int entry = editor.selectedEntry + step;
    // The palette stops at its ends instead of wrapping: q on entry 1 and a on entry 21 change
    // nothing.
    if (entry < 1 || entry > PaletteEntries) {
        return;
    }
    editor.selectedEntry = static_cast<std::uint8_t>(entry);
    drawPalette(editor.view->pictures(), entry);
}

void runExtendedKey(EditorState& editor, std::uint8_t scan) {
    // Each arrow tests its edge before moving by a whole CellSize, which keeps the cursor on a
    // board cell; at the edge the key is ignored.
    switch (scan) {
    case ScanCode::Up:
        if (editor.cursorY > BoardTop) {
            stepCursor(editor, 0, -CellSize);
        }
        break;
    case ScanCode::Down:
        if (editor.cursorY < CursorLowest) {
            stepCursor(editor, 0, CellSize);
        }
        break;
    case ScanCode::Left:
        if (editor.cursorX > BoardLeft) {
            stepCursor(editor, -CellSize, 0);
        }
        break;
    case ScanCode::Right:
        if (editor.cursorX < CursorRightmost) {
            stepCursor(editor, CellSize, 0);
        }
        break;
    case ScanCode::F1:
        editorNewCabin(editor);
        break;
    case ScanCode::F2:
        editorNextCabin(editor);
        break;
    case ScanCode::F3:
        editorPreviousCabin(editor);
        break;
    case ScanCode::F4:
        editorSaveAll(editor);
        break;
    case ScanCode::F5:
        editorReadLevelSet(editor);
        break;
    case ScanCode::F6:
        editorSaveLocked(editor);
        break;
    case ScanCode::F7:
        editorTestPlay(editor);
        break;
    case ScanCode::F8:
        showKeyHelp(editorKeyHelp());
        break;
    default:
        break;
    }
}

} // namespace

const KeyHelp& editorKeyHelp() {
    static const KeyHelp help{"Klawisze edytora", EditorKeys};
    return help;
}

// Counts cells from 1: a cursor at BoardLeft is in column 1, and each CellSize to the right adds
// one. cursorRow does the same downwards from BoardTop.
int cursorColumn(const EditorState& editor) {
    return (editor.cursorX - BoardLeft) / CellSize + 1;
}

int cursorRow(const EditorState& editor) {
    return (editor.cursorY - BoardTop) / CellSize + 1;
}

void drawEditorCursor(const EditorState& editor) {
    putPicture(editor.cursorX, editor.cursorY, editor.view->pictures()[Picture::Cursor],
               DrawMode::Xor);
}

// Slots count away from the selected one. With entry 5, slot 0 shows 2, slot 3 shows 5 and slot 6
// shows 8. With entry 1, slot 2 would be picture 0 and is shown Blank. Below the selected slot the
// limit is HighestTile, not the number of entries.
int palettePicture(int entry, int slot) {
    const int shown = entry + slot - SelectedSlot;
    if (slot == SelectedSlot) {
        return entry;
    }
    if (slot < SelectedSlot) {
        return shown >= 1 ? shown : Picture::Blank;
    }
    return shown <= HighestTile ? shown : Picture::Blank;
}

void drawPalette(const PictureBank& pictures, int entry) {
    for (int slot = 0; slot < PaletteSlots; ++slot) {
        putPicture(PaletteX, PaletteTop + PaletteStep * slot, pictures[palettePicture(entry, slot)],
                   DrawMode::Copy);
    }
}

// The result is dereferenced unchecked, so cabinNumber has to name a cabin of the set before any
// call.
Cabin& editCabin(EditorState& editor) {
    return *editor.levelSet.cabinNumbered(editor.cabinNumber);
}

const Cabin& editCabin(const EditorState& editor) {
    return *editor.levelSet.cabinNumbered(editor.cabinNumber);
}

// Resets the state, then draws the screen from it. The set, the cabin number and the view must be
// filled in before the drawing, because the label prints the number and the palette and cursor
// take their pictures from the view.
void enterEditor(EditorState& editor, GameRun& game, ScreenPlayView& view) {
    // A fresh state drops everything left from an earlier session, including a mouse button still
    // noted as held.
    editor = EditorState{};
    editor.levelSet.cabinCount = 1;
    editor.levelSet.name = game.levelSet.name;
    editor.levelSet.reservedByte = game.levelSet.reservedByte;
    editor.cabinNumber = 1;
    editor.game = &game;
    editor.view = &view;

    clearMenuAndStatus();
    setEditorTextStyle();
    drawCabinLabel(editor);
    drawLegend();
    // Needed a second time, because drawLegend leaves its own smaller font and colour 10 behind.
    setEditorTextStyle();
    drawEntryOnePalette(view.pictures());
    editor.cursorX = BoardLeft;
    editor.cursorY = BoardTop;
    editor.selectedEntry = 1;
    drawText(100, 100, "<<");
    // The one drawing that puts the cursor on the board; every later move relies on it being there
    // exactly once.
    drawEditorCursor(editor);
    editor.leaving = false;
}

void runEditorKey(EditorState& editor) {
    const std::uint8_t key = readKey();
    switch (key) {
    case KeyCode::Extended:
        // The scan code has to be read here even if no command uses it, or the next call would
        // take it for a plain key.
        runExtendedKey(editor, readKey());
        break;
    case KeyCode::Esc:
        editor.leaving = true;
        break;
    case KeyCode::Space:
        placeSelectedEntry(editor);
        break;
    case EditorKey::PaletteNext:
        selectEntry(editor, 1);
        break;
    case EditorKey::PalettePrevious:
        selectEntry(editor, -1);
        break;
    default:
        break;
    }
}

// Offers the input to the mouse handling first and reads a key only when that reports false. Mouse
// actions are turned into key presses, so the board and palette change through the same commands
// as from the keyboard.
void runEditorInput(EditorState& editor) {
    waitForKeyOrPointer();
    const auto keysFor = [&](const PointerEvent& event) {
        return editorKeysForPointer(editor, event);
    };
    if (!handleNextPointerEvent(keysFor)) {
        runEditorKey(editor);
    }
}

// The state lives only for this call, so a board that was not saved is gone when the loop ends.
// Esc just sets the leaving flag, which is tested after the current input has been dealt with.
void runEditor(GameRun& game, ScreenPlayView& view) {
    EditorState editor;
    enterEditor(editor, game, view);
    while (!editor.leaving) {
        runEditorInput(editor);
    }
}

} // namespace kajuta
