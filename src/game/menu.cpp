#include "game/menu.h"

#include "dialogs/boxes.h"
#include "dialogs/key_help.h"
#include "files/level_set.h"
#include "files/pictures.h"
#include "game/cabin_list.h"
#include "game/loading.h"
#include "game/run_game.h"
#include "game/screen_layout.h"
#include "intro/title.h"
#include "model/cabin.h"
#include "model/globals.h"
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

enum class MenuEntry { Start, Load, Continue, Editor, Quit };

MenuEntry highlightedEntry() {
    return static_cast<MenuEntry>((globals.MenuCursorY - FirstEntryY) / BarHeight);
}

void invertBar(int y) {
    invertRectangle(BarLeft, y, BarRight, y + BarHeight);
}

void moveHighlight(int step) {
    const int target = globals.MenuCursorY + step;
    if (target <= 0 || target > LastEntryY) {
        return;
    }
    invertBar(globals.MenuCursorY);
    globals.MenuCursorY = static_cast<std::int16_t>(target);
    invertBar(globals.MenuCursorY);
}

// A new game on the loaded level set with five lives, from its first cabin or, chosen in
// the cabin list, from cabin `first`; the next life comes at the next fifth cabin.
void startGame(int first = 1) {
    if (globals.CabinCount == 0 || first < 1 || first > globals.CabinCount) {
        return;
    }
    globals.CabinNumber = static_cast<std::int16_t>(first);
    globals.Lives = 5;
    globals.CurrentCabin = globals.FirstCabin;
    for (int number = 1; number < first; ++number) {
        globals.CurrentCabin = globals.CurrentCabin->next;
    }
    clearPlayArea();
    globals.NextBonusCabin = static_cast<std::int16_t>(nextBonusCabinAfter(first));
    runGame();
    drawMenuScreen();
    globals.CurrentCabin = globals.FirstCabin;
}

// A press of the left button (a tap) on an entry's bar: the keys that move the bar there and
// run the entry.
std::vector<KeyPress> keysForPointer(const PointerEvent& event) {
    const bool onBars = event.x >= BarLeft && event.x <= BarRight && event.y >= FirstEntryY &&
                        event.y < LastEntryY + BarHeight;
    if (event.kind != PointerKind::Press || event.button != PointerButton::Left || !onBars) {
        return {};
    }
    const int target = (event.y - FirstEntryY) / BarHeight;
    const int steps = target - static_cast<int>(highlightedEntry());
    const KeyPress step{0, steps < 0 ? ScanCode::Up : ScanCode::Down};
    std::vector<KeyPress> keys(static_cast<std::size_t>(std::abs(steps)), step);
    keys.push_back(KeyPress{KeyCode::Enter, 0});
    return keys;
}

void runEntry(MenuEntry entry, EditorEntry editor) {
    switch (entry) {
    case MenuEntry::Start:
        startGame();
        break;
    case MenuEntry::Load:
        loadLevelSetFromMenu();
        break;
    case MenuEntry::Continue:
        continueSavedGame();
        break;
    case MenuEntry::Editor:
        editor();
        globals.CabinNumber = 1;
        clearPlayArea();
        drawMenuScreen();
        globals.CurrentCabin = globals.FirstCabin;
        break;
    case MenuEntry::Quit:
        globals.QuitRequested = true;
        break;
    }
}

// The default level set must be there: without it the program stops, naming the file.
void readDefaultLevelSet() {
    const LoadResult result = readLevelSet("morvi.gra");
    if (result.outcome == LoadOutcome::Missing) {
        runtimeError(ErrorCode::FileNotFound, result.detail);
    }
    if (result.outcome == LoadOutcome::Unreadable) {
        runtimeError(ErrorCode::AccessDenied, result.detail);
    }
    if (!result.loaded()) {
        runtimeError(ErrorCode::ReadPastEnd, result.detail);
    }
}

} // namespace

void startUp() {
    runTitleScreen();
    openGraphics();
    loadPictures();
    drawMenuScreen();
    globals.CabinCount = 0;
    newCabinList();
    readDefaultLevelSet();
    globals.CurrentCabin = globals.FirstCabin;
    clearPlayArea();
    globals.CabinNumber = 1;
}

const KeyHelp& menuKeyHelp() {
    static const KeyHelp help{"Klawisze menu", MenuKeys};
    return help;
}

void invertRectangle(int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            putPixel(x, y, getPixel(x, y) != 0 ? 0 : 15);
        }
    }
}

void drawMenuScreen() {
    clearScreen();
    drawScreenFrame();
    drawStatusLabels();
    drawStatusValues();
    globals.QuitRequested = false;
    setTextStyle(1, 0, 3);
    for (std::size_t i = 0; i < EntryTexts.size(); ++i) {
        drawText(EntryTextX, FirstEntryY + BarHeight * static_cast<int>(i),
                 translate(EntryTexts[i]));
    }
    globals.MenuCursorY = FirstEntryY;
    invertBar(FirstEntryY);
}

void runMenuKey(EditorEntry editor) {
    waitForKeyOrPointer();
    if (handleNextPointerEvent(keysForPointer)) {
        return;
    }
    const std::uint8_t key = readKey();
    if (key == KeyCode::Extended) {
        const std::uint8_t scan = readKey();
        if (scan == ScanCode::Up) {
            moveHighlight(-BarHeight);
        } else if (scan == ScanCode::Down) {
            moveHighlight(BarHeight);
        } else if (scan == ScanCode::F1) {
            showKeyHelp(menuKeyHelp());
        } else if (scan == ScanCode::F2) {
            startGame(runCabinList());
        }
        return;
    }
    if (key == KeyCode::Esc) {
        globals.QuitRequested = true;
        return;
    }
    if (key == KeyCode::Enter) {
        runEntry(highlightedEntry(), editor);
    }
}

int runProgram(EditorEntry editor, std::string_view startMessage) {
    startUp();
    if (!startMessage.empty()) {
        showMessage(BoxX, BoxY, startMessage);
    }
    while (!globals.QuitRequested) {
        runMenuKey(editor);
    }
    closeGraphics();
    return 0;
}

} // namespace kajuta
