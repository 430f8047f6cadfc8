// The mouse in the editor, as the keys that do the same.
#include "editor/editor.h"

#include <cstdlib>

namespace kajuta {

using namespace EditorLayout;

namespace {

// A board cell counted from 1, as boardCellAt gives it; the default 0, 0 lies on no cell.
struct Cell {
    int column = 0;
    int row = 0;
};

// The right and bottom edges are exclusive. The range check has to come before the division,
// because integer division rounds towards zero and a point just left of the board would otherwise
// count as column 1. The board's top left pixel gives cell 1, 1.
std::optional<Cell> boardCellAt(int x, int y) {
    const int right = BoardLeft + BoardColumns * CellSize;
    const int bottom = BoardTop + BoardRows * CellSize;
    if (x < BoardLeft || x >= right || y < BoardTop || y >= bottom) {
        return std::nullopt;
    }
    return Cell{(x - BoardLeft) / CellSize + 1, (y - BoardTop) / CellSize + 1};
}

std::optional<int> paletteSlotAt(int x, int y) {
    if (x < PaletteX || x >= PaletteX + CellSize) {
        return std::nullopt;
    }
    for (int slot = 0; slot < PaletteSlots; ++slot) {
        const int top = PaletteTop + PaletteStep * slot;
        if (y >= top && y < top + CellSize) {
            return slot;
        }
    }
    return std::nullopt;
}

// A negative count adds nothing, so callers can pass a difference for one direction and its
// negation for the other, and at most one of the two adds keys.
void repeat(std::vector<KeyPress>& keys, KeyPress key, int times) {
    keys.insert(keys.end(), static_cast<std::size_t>(std::max(times, 0)), key);
}

void palette(std::vector<KeyPress>& keys, int steps) {
    repeat(keys, KeyPress{EditorKey::PaletteNext, 0}, steps);
    repeat(keys, KeyPress{EditorKey::PalettePrevious, 0}, -steps);
}

// The arrows from the cursor to `cell`, then the keys that put the entry there: Space, or
// for erasing the EraseTool selected, placed, and the entry selected again.
std::vector<KeyPress> paintKeys(const EditorState& editor, Cell cell, PointerButton button) {
    std::vector<KeyPress> keys;
    // From a cursor at column 2, row 4 to a cell at column 5, row 3, across is 3 and down is -1:
    // three Rights, one Up, then Space.
    const int across = cell.column - cursorColumn(editor);
    const int down = cell.row - cursorRow(editor);
    repeat(keys, KeyPress{0, ScanCode::Right}, across);
    repeat(keys, KeyPress{0, ScanCode::Left}, -across);
    repeat(keys, KeyPress{0, ScanCode::Down}, down);
    repeat(keys, KeyPress{0, ScanCode::Up}, -down);
    // The left button gives 0 and so no palette keys. If EraseTool lies two entries after the
    // selected one, the keys are two PaletteNext, Space, two PalettePrevious, which brings the
    // player's entry back.
    const int toEraser = button == PointerButton::Right ? EraseTool - editor.selectedEntry : 0;
    palette(keys, toEraser);
    keys.push_back(KeyPress{KeyCode::Space, 0});
    palette(keys, -toEraser);
    return keys;
}

std::vector<KeyPress> pressKeys(EditorState& editor, const PointerEvent& event) {
    if (event.button == PointerButton::Other) {
        return {};
    }
    if (const std::optional<Cell> cell = boardCellAt(event.x, event.y)) {
        // Only a press on the board sets this, so a drag that began on the legend or the palette
        // paints nothing in dragKeys.
        editor.painting = event.button;
        return paintKeys(editor, *cell, event.button);
    }
    if (event.button != PointerButton::Left) {
        return {};
    }
    if (const std::optional<KeyPress> key = legendKeyAt(event.x, event.y)) {
        return {*key};
    }
    const std::optional<int> slot = paletteSlotAt(event.x, event.y);
    if (!slot) {
        return {};
    }
    std::vector<KeyPress> keys;
    // A click two slots below SelectedSlot gives two PaletteNext; a click on SelectedSlot itself
    // gives no keys.
    palette(keys, *slot - SelectedSlot);
    return keys;
}

std::vector<KeyPress> dragKeys(const EditorState& editor, const PointerEvent& event) {
    const std::optional<Cell> cell = boardCellAt(event.x, event.y);
    // Movement inside the cursor's cell gives no keys, so one cell is not painted again for each
    // small move. The path starts at the editor's current cursor, so the keys from one event have
    // to be played before the next event is turned into keys.
    if (!cell || editor.painting != event.button ||
        (cell->column == cursorColumn(editor) && cell->row == cursorRow(editor))) {
        return {};
    }
    return paintKeys(editor, *cell, event.button);
}

} // namespace

std::vector<KeyPress> editorKeysForPointer(EditorState& editor, const PointerEvent& event) {
    switch (event.kind) {
    case PointerKind::Press:
        return pressKeys(editor, event);
    case PointerKind::Drag:
        return dragKeys(editor, event);
    case PointerKind::Release:
        // Releasing another button leaves the painting under way.
        if (editor.painting == event.button) {
            editor.painting.reset();
        }
        return {};
    case PointerKind::Wheel: {
        std::vector<KeyPress> keys;
        // Positive wheel steps go to previous entries, negative ones to next entries.
        palette(keys, -event.wheelSteps);
        return keys;
    }
    }
    return {};
}

} // namespace kajuta
