// The editor in the test process: its screen, palette, cursor, placing, the board commands
// and what it gives back on leaving. Pictures are made here, all distinct, so that every
// cell and palette slot can be told apart.
#include "editor/editor.h"

#include "files/pictures.h"
#include "test_support.h"

namespace kajuta::test {
namespace {

using namespace EditorLayout;

constexpr int NoPicture = -1;
constexpr int ClearCell = 0;

// Picture n: a 20 x 20 square of one colour with n written in binary along its top row;
// the cursor is a white outline, so that the tile under it still shows.
void makeDistinctPictures() {
    PictureBank pictures;
    for (int n = 1; n <= PictureCount; ++n) {
        clearScreen();
        if (n == Picture::Cursor) {
            setColor(15);
            drawRectangle(0, 0, 19, 19);
        } else {
            for (int x = 0; x < 20; ++x) {
                for (int y = 1; y < 20; ++y) {
                    putPixel(x, y, 1 + n % 15);
                }
            }
            for (int bit = 0; bit < 5; ++bit) {
                putPixel(bit, 0, (n >> bit) & 1 ? 15 : 0);
            }
        }
        PictureBlock block;
        grabPicture(0, 0, 19, 19, block);
        pictures.set(n, std::move(block));
    }
    testView().usePictures(std::move(pictures));
    clearScreen();
}

PictureBlock grabCell(int x, int y) {
    PictureBlock block;
    grabPicture(x, y, x + 19, y + 19, block);
    return block;
}

// The picture at (x, y): its number, ClearCell for an all-black square, NoPicture otherwise.
int pictureAt(int x, int y) {
    const PictureBlock block = grabCell(x, y);
    for (int n = 1; n <= PictureCount; ++n) {
        if (block == testPictures()[n]) {
            return n;
        }
    }
    for (int dx = 0; dx < 20; ++dx) {
        for (int dy = 0; dy < 20; ++dy) {
            if (getPixel(x + dx, y + dy) != 0) {
                return NoPicture;
            }
        }
    }
    return ClearCell;
}

// What lies under a cursor at (x, y); NoPicture when no cursor is there.
int pictureUnderCursor(int x, int y) {
    putPicture(x, y, testPictures()[Picture::Cursor], DrawMode::Xor);
    const int under = pictureAt(x, y);
    putPicture(x, y, testPictures()[Picture::Cursor], DrawMode::Xor);
    return under;
}

int cellX(int column) {
    return 160 + 20 * column;
}
int cellY(int row) {
    return 20 * row;
}

bool anyPixelOfColour(int x1, int y1, int x2, int y2, int colour) {
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            if (getPixel(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

class EditorTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        makeDistinctPictures();
        // The game's run: three cabins, the second one current.
        game.levelSet.cabins.assign(3, Cabin{});
        setCell(1, 1, Wall, game.levelSet.cabins.front());
        game.levelSet.cabinCount = 3;
        game.levelSet.name = "morvi";
        game.levelSet.reservedByte = 7;
        game.startAt(2);
        gameBefore = game;
        setTextStyle(1, 0, 3);
        setColor(15);
    }

    void enter() { enterEditor(editor, game, testView()); }
    void press(const std::string& script) {
        for (const KeyPress& key : keys(script)) {
            typeKeys({key});
            runEditorKey(editor);
        }
    }
    void leave() {
        press("Esc");
        EXPECT_TRUE(editor.leaving);
    }

    EditorState editor;
    GameRun game;
    GameRun gameBefore;
};

TEST_F(EditorTest, EnteringDrawsLabelLegendPaletteAndCursor) {
    // Something of the menu and the status panel is on the screen before.
    setColor(14);
    drawRectangle(20, 20, 140, 400);
    drawRectangle(200, 350, 630, 470);
    setColor(15);
    enter();
    EXPECT_EQ(editor.levelSet.cabinCount, 1);
    EXPECT_EQ(editor.cabinNumber, 1);
    EXPECT_EQ(editor.levelSet.cabins.size(), 1u);
    EXPECT_EQ(editCabin(editor).cells, CabinGrid{});
    EXPECT_EQ(editor.levelSet.name, "morvi") << "what F4 writes until F5 reads another set";
    EXPECT_EQ(editor.levelSet.reservedByte, 7);
    EXPECT_FALSE(anyPixelOfColour(0, 0, 639, 479, 14)) << "menu and status panel cleared";
    EXPECT_TRUE(anyPixelOfColour(160, 330, 300, 360, 15)) << "the cabin label";
    EXPECT_TRUE(anyPixelOfColour(5, 440, 400, 479, 10)) << "the legend";
    EXPECT_TRUE(anyPixelOfColour(532, 455, 639, 479, 10)) << "the legend's F5 piece";
    EXPECT_TRUE(anyPixelOfColour(100, 100, 130, 125, 15)) << "<<";
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(pictureAt(PaletteX, PaletteTop + PaletteStep * slot), ClearCell) << slot;
    }
    for (int slot = 3; slot < 7; ++slot) {
        EXPECT_EQ(pictureAt(PaletteX, PaletteTop + PaletteStep * slot), slot - 2) << slot;
    }
    EXPECT_EQ(pictureUnderCursor(180, 20), ClearCell);
    EXPECT_EQ(getTextSettings(),
              (TextSettings{1, 0, 3, HorizontalAlign::Left, VerticalAlign::Top}));
    EXPECT_EQ(getColor(), 15);
    EXPECT_EQ(getViewport(), Viewport{});
}

TEST_F(EditorTest, PaletteSlotsShowTheNeighboursOfTheSelectedEntry) {
    const struct {
        int entry;
        std::array<int, 7> pictures;
    } cases[] = {
        {1, {21, 21, 21, 1, 2, 3, 4}},
        {2, {21, 21, 1, 2, 3, 4, 5}},
        {20, {17, 18, 19, 20, 21, 21, 21}},
        {21, {18, 19, 20, 21, 21, 21, 21}},
    };
    for (const auto& c : cases) {
        drawPalette(testPictures(), c.entry);
        for (int slot = 0; slot < 7; ++slot) {
            EXPECT_EQ(palettePicture(c.entry, slot), c.pictures[slot]) << c.entry << " " << slot;
            EXPECT_EQ(pictureAt(PaletteX, PaletteTop + PaletteStep * slot), c.pictures[slot])
                << "entry " << c.entry << " slot " << slot;
        }
    }
}

TEST_F(EditorTest, PaletteStopsAtBothEndsWithoutRedrawing) {
    enter();
    const Framebuffer atEntry1 = framebuffer();
    press("q Q A");
    EXPECT_EQ(editor.selectedEntry, 1);
    EXPECT_EQ(framebuffer(), atEntry1) << "q at entry 1, and capital letters, draw nothing";
    press("a q");
    EXPECT_EQ(editor.selectedEntry, 1);
    EXPECT_EQ(pictureAt(PaletteX, PaletteTop), Picture::Blank) << "slots 0..2 now drawn blank";
    for (int i = 0; i < 25; ++i) {
        press("a");
    }
    EXPECT_EQ(editor.selectedEntry, EraseTool);
    EXPECT_EQ(pictureAt(PaletteX, PaletteTop + PaletteStep * SelectedSlot), Picture::Blank);
    // Scribble into slot 6: a redraw at entry 21 would cover it again.
    putPixel(PaletteX + 5, PaletteTop + PaletteStep * 6 + 5, 14);
    const Framebuffer atEntry21 = framebuffer();
    press("a");
    EXPECT_EQ(editor.selectedEntry, EraseTool);
    EXPECT_EQ(framebuffer(), atEntry21);
}

TEST_F(EditorTest, CursorStepsAndStopsAtEveryEdge) {
    enter();
    press("a Space q"); // a vial on cell (1, 1)
    const struct {
        const char* keys;
        int column, row;
        bool changesScreen;
    } steps[] = {
        {"Up", 1, 1, false},  {"Left", 1, 1, false},   {"Right", 2, 1, true},
        {"Down", 2, 2, true}, {"Left Up", 1, 1, true}, {"Home PgDn F9 F12 x", 1, 1, false},
    };
    for (const auto& step : steps) {
        const Framebuffer before = framebuffer();
        press(step.keys);
        EXPECT_EQ(cursorColumn(editor), step.column) << step.keys;
        EXPECT_EQ(cursorRow(editor), step.row) << step.keys;
        EXPECT_EQ(framebuffer() != before, step.changesScreen) << step.keys;
    }
    for (int i = 0; i < 21; ++i) {
        press("Right");
    }
    for (int i = 0; i < 13; ++i) {
        press("Down");
    }
    EXPECT_EQ(editor.cursorX, 600);
    EXPECT_EQ(editor.cursorY, 280);
    const Framebuffer inCorner = framebuffer();
    press("Right Down");
    EXPECT_EQ(framebuffer(), inCorner);
    EXPECT_EQ(pictureUnderCursor(600, 280), ClearCell);
    EXPECT_EQ(pictureAt(cellX(1), cellY(1)), Vial) << "the cursor left the vial clean";
}

TEST_F(EditorTest, SpacePlacesEveryEntryAndTheEraseToolClears) {
    enter();
    // Entry n goes to cell (n, 1).
    for (int entry = 1; entry <= 20; ++entry) {
        press("Space");
        press("Space"); // twice: the same picture, the cursor still on top
        EXPECT_EQ(getCell(entry, 1, editCabin(editor)), entry);
        EXPECT_EQ(pictureUnderCursor(editor.cursorX, editor.cursorY), entry) << entry;
        press("a Right");
        EXPECT_EQ(pictureAt(cellX(entry), cellY(1)), entry) << entry;
    }
    // Now on column 21 with the erase tool: erase column 3 and an empty cell.
    EXPECT_EQ(editor.selectedEntry, EraseTool);
    press("Space");
    EXPECT_EQ(pictureUnderCursor(editor.cursorX, editor.cursorY), Picture::Blank);
    EXPECT_EQ(getCell(21, 1, editCabin(editor)), Empty);
    for (int i = 0; i < 18; ++i) {
        press("Left");
    }
    press("Space");
    EXPECT_EQ(getCell(3, 1, editCabin(editor)), Empty);
    EXPECT_EQ(pictureUnderCursor(cellX(3), cellY(1)), Picture::Blank);
    CabinGrid expected;
    for (int column = 1; column <= 20; ++column) {
        expected.bytes[static_cast<std::size_t>(gridOffset(column, 1))] =
            static_cast<TileCode>(column == 3 ? Empty : column);
    }
    EXPECT_EQ(editCabin(editor).cells, expected);
}

TEST_F(EditorTest, EditingLeavesTheGameUntouched) {
    enter();
    press("Space Right a Space F1 F1 Space F3 Down Space");
    EXPECT_EQ(editor.levelSet.cabinCount, 3);
    leave();
    EXPECT_EQ(game, gameBefore);
}

// A run can end inside the editor (a headless script runs out, the window is closed): the
// game is as it was all the same.
TEST_F(EditorTest, ARunEndingInsideTheEditorGivesBackTheGameList) {
    const struct {
        const char* script;
    } cases[] = {
        {""},                     // nothing typed
        {"F1 F1 Space F5 \"abc"}, // inside the F5 prompt
        {"F7 Right"},             // inside the test play
    };
    for (const auto& c : cases) {
        setScriptedKeys(parseKeyScript(c.script).keys, 0);
        EXPECT_THROW(runEditor(game, testView()), RunFinished) << c.script;
        EXPECT_EQ(game, gameBefore) << c.script;
    }
}

TEST_F(EditorTest, NextAndPreviousPageTheListAndStopAtItsEnds) {
    enter();
    press("Space"); // a wall on cell (1, 1) of cabin 1
    const Framebuffer onFirst = framebuffer();
    press("F3");
    EXPECT_EQ(framebuffer(), onFirst) << "F3 on the first cabin";
    press("F2");
    EXPECT_EQ(framebuffer(), onFirst) << "F2 on the only cabin";
    press("F1");
    EXPECT_EQ(editor.cabinNumber, 2);
    EXPECT_EQ(pictureUnderCursor(180, 20), ClearCell) << "the new cabin is shown empty";
    const Framebuffer onLast = framebuffer();
    press("F2");
    EXPECT_EQ(framebuffer(), onLast) << "F2 on the last cabin";
    press("F3");
    EXPECT_EQ(editor.cabinNumber, 1);
    EXPECT_EQ(&editCabin(editor), &editor.levelSet.cabins.front());
    EXPECT_EQ(pictureUnderCursor(180, 20), Wall) << "the cursor on top of the tile";
    press("Right");
    EXPECT_EQ(pictureAt(180, 20), Wall) << "the step leaves the tile clean";
    EXPECT_EQ(framebuffer() != onFirst, true);
    press("Left");
    EXPECT_EQ(framebuffer(), onFirst) << "cabin 1 shown exactly as before";
}

TEST_F(EditorTest, NewCabinIsAlwaysAddedLastAndShown) {
    enter();
    press("F1 F1 F1 F1"); // five cabins
    press("F3 F3 F3");    // cabin 2 on display
    EXPECT_EQ(editor.cabinNumber, 2);
    const Framebuffer onCabin2 = framebuffer();
    press("F1");
    EXPECT_EQ(editor.levelSet.cabinCount, 6);
    EXPECT_EQ(editor.cabinNumber, 6);
    EXPECT_EQ(editor.levelSet.cabins.size(), 6u);
    EXPECT_EQ(&editCabin(editor), &editor.levelSet.cabins.back());
    // Only the label changed: the same empty board with the cursor.
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool inLabel = x >= 160 && x <= 500 && y >= 330 && y <= 400;
            if (!inLabel) {
                ASSERT_EQ(framebuffer()[y * ScreenWidth + x], onCabin2[y * ScreenWidth + x])
                    << x << ", " << y;
            }
        }
    }
    // The label now differs from "Kajuta : 2" and reads the same as a fresh "Kajuta : 6".
    const Framebuffer labelled6 = framebuffer();
    drawCabinLabel(editor);
    EXPECT_EQ(framebuffer(), labelled6);
}

TEST_F(EditorTest, NewCabinDoesNothingWith255Cabins) {
    enter();
    for (int i = 1; i < MostCabins; ++i) {
        editorNewCabin(editor);
    }
    EXPECT_EQ(editor.levelSet.cabinCount, 255);
    EXPECT_EQ(editor.cabinNumber, 255);
    const Cabin* const last = &editCabin(editor);
    const Framebuffer before = framebuffer();
    press("F1");
    EXPECT_EQ(editor.levelSet.cabinCount, 255);
    EXPECT_EQ(editor.cabinNumber, 255);
    EXPECT_EQ(&editCabin(editor), last);
    EXPECT_EQ(editor.levelSet.cabins.size(), 255u);
    EXPECT_EQ(framebuffer(), before);
    leave();
    EXPECT_EQ(game, gameBefore);
}

} // namespace
} // namespace kajuta::test
