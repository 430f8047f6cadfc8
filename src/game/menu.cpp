/*
 * Brings the program up, then acts on one menu key at a time until the quit flag is set. The
 * highlight is kept only as the pixel row `cursorY`; the entry to run is computed from it, and the
 * bar is shown by inverting pixels in place. A pointer press is turned into the keys that would
 * have done the same, so both kinds of input end in the same key handling. A new game and the
 * editor take over the screen, so the menu is drawn afresh after them, with the highlight back on
 * the first entry.
 */
#include "game/menu.h"

#include "dialogs/boxes.h"
#include "dialogs/key_help.h"
#include "files/level_set.h"
#include "files/pictures.h"
#include "game/cabin_list.h"
#include "game/loading.h"
#include "game/run_game.h"
#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "intro/title.h"
#include "model/cabin.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "platform/translation.h"
#include "screen/graphics.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace kajuta {

namespace {

constexpr int BarLeft = 5;
constexpr int BarRight = 150;
constexpr int BarHeight = 30;
constexpr int FirstEntryY = 10;
// Top row of the fifth bar: 10 + 4 * 30. It has to follow any change to the number of entries or
// to the bar height.
constexpr int LastEntryY = 130;
constexpr int EntryTextX = 20;

constexpr std::array<const char*, 5> EntryTexts = {"Start", "Odczytaj", "Kontynuuj", "Edytor",
                                                   "Koniec"};

constexpr KeyHelpLine MenuKeys[] = {
    {"Gora, Dol", "wybor pozycji menu", {{{0, ScanCode::Up}, {0, ScanCode::Down}}}},
    {"Enter", "wykonanie pozycji", {{{KeyCode::Enter, 0}}}},
    {"Esc", "koniec programu", {{{KeyCode::Esc, 0}}}},
    {"Tab", "w nazwie: nastepna nazwa pliku", {{{KeyCode::Tab, 0}}}},
    {"Backspace", "w nazwie: cofniecie znaku", {{{KeyCode::Backspace, 0}}}},
    {"F2", "lista kajut i postepy", {{{0, ScanCode::F2}}}},
    {"F1", "ta pomoc", {{{0, ScanCode::F1}}}},
};

// In the order of EntryTexts, because a bar's position is cast straight to this type.
enum class MenuEntry { Start, Load, Continue, Editor, Quit };

MenuEntry highlightedEntry(const MenuState& menu) {
    // Row 70 gives (70 - 10) / 30 = 2, which is Continue.
    return static_cast<MenuEntry>((menu.cursorY - FirstEntryY) / BarHeight);
}

void invertBar(int y) {
    // Both end rows are included, so neighbouring bars share one: the bar at 10 covers rows 10 to
    // 40, the next one 40 to 70.
    invertRectangle(BarLeft, y, BarRight, y + BarHeight);
}

void moveHighlight(MenuState& menu, int step) {
    const int target = menu.cursorY + step;
    // The highlight stops at both ends and does not wrap: up from 10 would be -20, down from 130
    // would be 160, and both are refused before anything is drawn.
    if (target <= 0 || target > LastEntryY) {
        return;
    }
    // Inverting the old bar again is what removes it, so `cursorY` must still hold the old row
    // here.
    invertBar(menu.cursorY);
    menu.cursorY = static_cast<std::int16_t>(target);
    invertBar(menu.cursorY);
}

// A new game on the loaded level set with five lives, from its first cabin or, chosen in
// the cabin list, from cabin `first`; the next life comes at the next fifth cabin.
void startGame(Game& game, int first = 1) {
    GameRun& run = game.run;
    // Also catches the 0 that the cabin list returns on Esc: no game starts and the menu stays as
    // it is.
    if (run.levelSet.cabinCount == 0 || first < 1 || first > run.levelSet.cabinCount) {
        return;
    }
    run.startAt(first);
    run.lives = StartLives;
    clearPlayArea();
    // Starting at cabin 1 sets the next life at cabin 5; starting at cabin 5 sets it at 10, so the
    // first cabin played gives none.
    run.nextBonusCabin = static_cast<std::int16_t>(nextBonusCabinAfter(first));
    runGame(run, game.view);
    drawMenuScreen(game);
}

// A press of the left button (a tap) on an entry's bar: the keys that move the bar there and
// run the entry.
std::vector<KeyPress> keysForPointer(const MenuState& menu, const PointerEvent& event) {
    // The lower limit is exclusive: the last row accepted is 159, and (159 - 10) / 30 = 4 is still
    // a valid entry.
    const bool onBars = event.x >= BarLeft && event.x <= BarRight && event.y >= FirstEntryY &&
                        event.y < LastEntryY + BarHeight;
    if (event.kind != PointerKind::Press || event.button != PointerButton::Left || !onBars) {
        return {};
    }
    const int target = (event.y - FirstEntryY) / BarHeight;
    // With the highlight on Start, a press at row 75 has target 2 and gives Down, Down, Enter. A
    // press on the highlighted bar has no steps and gives Enter alone.
    const int steps = target - static_cast<int>(highlightedEntry(menu));
    const KeyPress step{0, steps < 0 ? ScanCode::Up : ScanCode::Down};
    std::vector<KeyPress> keys(static_cast<std::size_t>(std::abs(steps)), step);
    keys.push_back(KeyPress{KeyCode::Enter, 0});
    return keys;
}

void runEntry(Game& game, MenuEntry entry, EditorEntry editor) {
    switch (entry) {
    case MenuEntry::Start:
        startGame(game);
        break;
    case MenuEntry::Load:
        loadLevelSetFromMenu(game);
        break;
    case MenuEntry::Continue:
        continueSavedGame(game);
        break;
    case MenuEntry::Editor:
        editor(game.run, game.view);
        game.run.startAt(1);
        clearPlayArea();
        drawMenuScreen(game);
        break;
    case MenuEntry::Quit:
        game.menu.quitRequested = true;
        break;
    }
}

// The default level set must be there: without it the program stops, naming the file.
void readDefaultLevelSet(LevelSet& set) {
    const LoadResult result = readLevelSet("morvi.gra", set);
    if (result.outcome == LoadOutcome::Missing) {
        runtimeError(ErrorCode::FileNotFound, result.detail);
    }
    if (result.outcome == LoadOutcome::Unreadable) {
        runtimeError(ErrorCode::AccessDenied, result.detail);
    }
    // Tested last, so that whatever failure is neither a missing nor an unreadable file ends up
    // here.
    if (!result.loaded()) {
        runtimeError(ErrorCode::ReadPastEnd, result.detail);
    }
}

} // namespace

void startUp(Game& game) {
    runTitleScreen();
    openGraphics();
    // The pictures must be in the view before the menu is drawn, as the screen's frame is made
    // from them.
    game.view.usePictures(readPictureBank());
    drawMenuScreen(game);
    game.run.levelSet = LevelSet{};
    readDefaultLevelSet(game.run.levelSet);
    clearPlayArea();
    game.run.startAt(1);
}

const KeyHelp& menuKeyHelp() {
    static const KeyHelp help{"Klawisze menu", MenuKeys};
    return help;
}

void invertRectangle(int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            // A second pass restores only 0 and 15: a pixel of colour 7 becomes 0 and then 15.
            putPixel(x, y, getPixel(x, y) != 0 ? 0 : 15);
        }
    }
}

void drawMenuScreen(Game& game) {
    clearScreen();
    drawScreenFrame(game.view.pictures());
    drawStatusLabels();
    drawStatusValues(game.view.statusAt(game.run.cabinNumber, game.run.lives));
    game.menu.quitRequested = false;
    setTextStyle(1, 0, 3);
    for (std::size_t i = 0; i < EntryTexts.size(); ++i) {
        drawText(EntryTextX, FirstEntryY + BarHeight * static_cast<int>(i),
                 translate(EntryTexts[i]));
    }
    // The row and the inverted bar are set together; moveHighlight relies on the bar being drawn
    // exactly at `cursorY`.
    game.menu.cursorY = FirstEntryY;
    invertBar(FirstEntryY);
}

void runMenuKey(Game& game, EditorEntry editor) {
    waitForKeyOrPointer();
    const auto keysFor = [&game](const PointerEvent& event) {
        return keysForPointer(game.menu, event);
    };
    if (handleNextPointerEvent(keysFor)) {
        return;
    }
    const std::uint8_t key = readKey();
    // An extended key takes two reads, the marker and then the scan code. Both are consumed even
    // when the menu has no use for the key, so the scan code is not taken for a key of its own.
    if (key == KeyCode::Extended) {
        const std::uint8_t scan = readKey();
        if (scan == ScanCode::Up) {
            moveHighlight(game.menu, -BarHeight);
        } else if (scan == ScanCode::Down) {
            moveHighlight(game.menu, BarHeight);
        } else if (scan == ScanCode::F1) {
            showKeyHelp(menuKeyHelp());
        } else if (scan == ScanCode::F2) {
            startGame(game, runCabinList(game.run.levelSet));
        }
        return;
    }
    if (key == KeyCode::Esc) {
        game.menu.quitRequested = true;
        return;
    }
    if (key == KeyCode::Enter) {
        runEntry(game, highlightedEntry(game.menu), editor);
    }
}

int runProgram(EditorEntry editor, std::string_view startMessage, PlayAllowances allowed) {
    Game game;
    game.view.allowUndo(allowed.undo);
    game.view.allowHints(allowed.hints);
    startUp(game);
    // Shown only after startUp, which opens the graphics screen the box is drawn on.
    if (!startMessage.empty()) {
        showMessage(BoxX, BoxY, startMessage);
    }
    while (!game.menu.quitRequested) {
        runMenuKey(game, editor);
    }
    closeGraphics();
    return 0;
}

} // namespace kajuta
