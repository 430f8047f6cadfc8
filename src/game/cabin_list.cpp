/*
 * Runs the cabin list as a modal box: it draws the cabins of one level set with their state and
 * best results, and loops on key presses until a cabin is chosen or the list is left. All state
 * sits in one ListState; keys change it through select, and the whole box is then redrawn from it.
 * The screen under the box is grabbed before the first drawing and put back at the end, along with
 * the caller's viewport, text settings and colour.
 */
#include "game/cabin_list.h"

#include "dialogs/boxes.h"
#include "game/progress_keeping.h"
#include "game/shipped_solutions.h"
#include "game/watching.h"

#include "platform/keyboard.h"
#include "platform/translation.h"
#include "screen/graphics.h"

#include <algorithm>
#include <cstdio>

namespace kajuta {

namespace {

constexpr int BodyLeft = 40;
constexpr int BodyTop = 24;
constexpr int BodyRight = 599;
constexpr int BodyBottom = 454;
constexpr int VisibleRows = 14;
constexpr int MarkerX = 4;
constexpr int NumberX = 18;
constexpr int StateX = 70;
constexpr int KeysX = 220;
constexpr int TimeX = 330;
constexpr int HintsX = 430;
constexpr int HighlightColour = 14;
constexpr int ClosedColour = 7;

constexpr const char* Title = "Lista kajut";
constexpr const char* NumberHead = "nr";
constexpr const char* StateHead = "stan";
constexpr const char* KeysHead = "klawisze";
constexpr const char* TimeHead = "czas";
constexpr const char* HintsHead = "podpowiedzi";
constexpr const char* Solved = "rozwiazana";
constexpr const char* Open = "otwarta";
constexpr const char* Closed = "zamknieta";
constexpr const char* Yes = "tak";
constexpr const char* Footer = "Enter gra, v pokaz rozwiazania, Esc powrot";

struct ListState {
    const LevelSet* set = nullptr;
    SetProgress progress;
    std::string hash;
    int count = 0;
    int selected = 1;
    int firstShown = 1;

    // Everything up to one past the highest cabin solved is open, gaps included: with cabins 1 and
    // 5 solved out of 20, cabins 1 to 6 are open. The count caps it once the last cabin is solved.
    int lastOpen() const { return std::min(count, progress.highestSolved() + 1); }
    bool open(int number) const { return number >= 1 && number <= lastOpen(); }
    const CabinProgress* solved(int number) const {
        const auto found = progress.cabins.find(number);
        return found == progress.cabins.end() ? nullptr : &found->second;
    }
};

// Tenths are cut, not rounded: 4567 ms gives "4.5 s".
std::string seconds(std::uint64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%llu s", static_cast<unsigned long long>(ms / 1000),
                  static_cast<unsigned long long>(ms % 1000 / 100));
    return text;
}

void drawRow(const ListState& list, int number, int y) {
    const CabinProgress* solved = list.solved(number);
    const bool selected = number == list.selected;
    // The highlight colour wins over the open and closed colours, so a selected row shows its
    // state only in words.
    setColor(selected ? HighlightColour : list.open(number) ? BoxLightColour : ClosedColour);
    if (selected) {
        drawText(BodyLeft + MarkerX, y, ">");
    }
    drawText(BodyLeft + NumberX, y, std::to_string(number));
    drawText(BodyLeft + StateX, y,
             translate(solved != nullptr   ? Solved
                       : list.open(number) ? Open
                                           : Closed));
    // Zero keys mark a cabin solved only from a saved game; it has no measured play, so both
    // columns stay blank.
    if (solved != nullptr && solved->fewestKeys > 0) {
        drawText(BodyLeft + KeysX, y, std::to_string(solved->fewestKeys));
        drawText(BodyLeft + TimeX, y, seconds(solved->shortestMs));
    }
    if (solved != nullptr && solved->hintsUsed) {
        drawText(BodyLeft + HintsX, y, translate(Yes));
    }
}

void drawList(const ListState& list) {
    // The viewport is narrowed to the box so that clearing wipes only its inside; drawing then
    // goes on in whole-screen coordinates.
    setViewport(BodyLeft, BodyTop, BodyRight, BodyBottom);
    clearViewport();
    setWholeScreenViewport();
    drawFramedBox(BodyLeft, BodyTop, BodyRight, BodyBottom, BoxLightColour, BoxDarkColour);
    setTextStyle(1, 0, 1);
    setColor(BoxLightColour);
    int y = BodyTop + ListTopMargin;
    setTextAlign(HorizontalAlign::Center, VerticalAlign::Top);
    drawText((BodyLeft + BodyRight) / 2, y, std::string(translate(Title)) + ": " + list.set->name);
    setTextAlign(HorizontalAlign::Left, VerticalAlign::Top);
    y += 2 * ListLineStep;
    setColor(ListHeadColour);
    drawText(BodyLeft + NumberX, y, translate(NumberHead));
    drawText(BodyLeft + StateX, y, translate(StateHead));
    drawText(BodyLeft + KeysX, y, translate(KeysHead));
    drawText(BodyLeft + TimeX, y, translate(TimeHead));
    drawText(BodyLeft + HintsX, y, translate(HintsHead));
    // y advances for rows past the last cabin too, which keeps the footer in the same place for
    // short sets.
    for (int row = 0; row < VisibleRows; ++row) {
        y += ListLineStep;
        const int number = list.firstShown + row;
        if (number <= list.count) {
            drawRow(list, number, y);
        }
    }
    setColor(BoxLightColour);
    setTextAlign(HorizontalAlign::Center, VerticalAlign::Top);
    drawText((BodyLeft + BodyRight) / 2, y + ListLineStep, translate(Footer));
    setTextAlign(HorizontalAlign::Left, VerticalAlign::Top);
}

void select(ListState& list, int number) {
    // The inner max keeps the upper bound at 1 or more for an empty set, since std::clamp needs
    // its low bound not above its high one.
    list.selected = std::clamp(number, 1, std::max(list.count, 1));
    if (list.selected < list.firstShown) {
        list.firstShown = list.selected;
    }
    // Scrolls just far enough to make the selection the bottom row: choosing 20 with 1 at the top
    // gives 20 - 14 + 1 = 7, so rows 7 to 20 show.
    if (list.selected >= list.firstShown + VisibleRows) {
        list.firstShown = list.selected - VisibleRows + 1;
    }
}

// The player's own best solution of a cabin solved, else the shipped one of a cabin of the
// game's own sets.
bool watchable(const ListState& list, int number) {
    const CabinProgress* solved = list.solved(number);
    return (solved != nullptr && !solved->solution.empty()) ||
           shippedSolution(list.hash, number).has_value();
}

// Takes the same choice in the same order as watchable, which must hold for this cabin; a change
// to one belongs in the other.
void watch(const ListState& list, int number) {
    const Cabin& cabin = *list.set->cabinNumbered(number);
    if (const CabinProgress* solved = list.solved(number);
        solved != nullptr && !solved->solution.empty()) {
        watchSolution(cabin, solved->solution);
        return;
    }
    if (const std::optional<std::vector<ScriptKey>> shipped = shippedSolution(list.hash, number)) {
        watchSolution(cabin, *shipped);
    }
}

// The screen area under the box, widened by the frame's width on each side. putBack uses the same
// corner as grab, so both need the same viewport.
struct Background {
    PictureBlock pixels;
    void grab() {
        grabPicture(BodyLeft - BoxFrameWidth, BodyTop - BoxFrameWidth, BodyRight + BoxFrameWidth,
                    BodyBottom + BoxFrameWidth, pixels);
    }
    void putBack() const {
        putPicture(BodyLeft - BoxFrameWidth, BodyTop - BoxFrameWidth, pixels, DrawMode::Copy);
    }
};

// True when the key moved the highlight.
bool moveByKey(ListState& list, const KeyPress& key) {
    // Scan codes are compared only for extended keys; a plain key is left to the caller.
    if (!key.extended()) {
        return false;
    }
    switch (key.scan) {
    case ScanCode::Up:
        // At either end select clamps the number, and the key still counts as handled, so the list
        // is simply redrawn.
        select(list, list.selected - 1);
        return true;
    case ScanCode::Down:
        select(list, list.selected + 1);
        return true;
    case ScanCode::PgUp:
        select(list, list.selected - VisibleRows);
        return true;
    case ScanCode::PgDn:
        select(list, list.selected + VisibleRows);
        return true;
    case ScanCode::Home:
        select(list, 1);
        return true;
    case ScanCode::End:
        select(list, list.count);
        return true;
    default:
        return false;
    }
}

} // namespace

int runCabinList(const LevelSet& set) {
    const Viewport viewport = getViewport();
    const TextSettings text = getTextSettings();
    const int colour = getColor();
    // Must come before the grab, because the box's coordinates are meant for the whole screen.
    setWholeScreenViewport();
    ListState list;
    list.set = &set;
    list.progress = setProgress(set);
    list.hash = cabinListHash(set);
    list.count = set.cabinCount;
    // Starts on the newest open cabin and scrolls the list to it.
    select(list, list.lastOpen());
    Background background;
    background.grab();
    drawList(list);
    int chosen = 0;
    for (;;) {
        const KeyPress key = readKeyPress();
        if (key == KeyPress{KeyCode::Esc, 0}) {
            break;
        }
        // Enter on a closed cabin does nothing here and falls through to the next read.
        if (key == KeyPress{KeyCode::Enter, 0} && list.open(list.selected)) {
            chosen = list.selected;
            break;
        }
        if (key == KeyPress{'v', 0} && watchable(list, list.selected)) {
            // The box is taken away before the solution plays. Afterwards the screen is grabbed
            // afresh, so that the final putBack restores what was there when the list came back.
            background.putBack();
            watch(list, list.selected);
            background.grab();
            drawList(list);
            continue;
        }
        if (moveByKey(list, key)) {
            drawList(list);
        }
    }
    // Done while the viewport is still the whole screen; the caller's viewport is restored last
    // for that reason.
    background.putBack();
    setTextStyle(text.font, text.direction, text.size);
    setTextAlign(text.horizontal, text.vertical);
    setColor(colour);
    setViewport(viewport.x1, viewport.y1, viewport.x2, viewport.y2);
    // Still 0 when the list was left with Esc; otherwise the number of an open cabin.
    return chosen;
}

} // namespace kajuta
