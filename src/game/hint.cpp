#include "game/hint.h"

#include "controls/play_keys.h"
#include "dialogs/boxes.h"
#include "model/board_screen.h"
#include "model/cabin.h"
#include "platform/clock.h"
#include "platform/translation.h"
#include "screen/graphics.h"
#include "solver/solver.h"

namespace kajuta {

namespace {

constexpr int StepColour = 14;
constexpr int ShotColour = 12;
constexpr int RingRadius = 5;

struct Direction {
    int x = 0;
    int y = 0;
};

std::optional<Direction> directionOf(const KeyPress& key) {
    if (key.extended()) {
        switch (key.scan) {
        case ScanCode::Up:
            return Direction{0, -1};
        case ScanCode::Down:
            return Direction{0, 1};
        case ScanCode::Left:
            return Direction{-1, 0};
        case ScanCode::Right:
            return Direction{1, 0};
        default:
            return std::nullopt;
        }
    }
    switch (key.code) {
    case PlayKey::ShootLeft:
        return Direction{-1, 0};
    case PlayKey::ShootRight:
        return Direction{1, 0};
    case PlayKey::ShootUp:
        return Direction{0, -1};
    case PlayKey::ShootDown:
        return Direction{0, 1};
    default:
        return std::nullopt;
    }
}

bool isShot(const KeyPress& key) {
    return !key.extended() && key.code != KeyCode::Space;
}

// The cell a jump from the player's teleport lands on; the player's own cell otherwise.
std::pair<int, int> jumpTarget(const PlayState& state) {
    const std::vector<TeleportEntry>& table = state.teleportTable;
    for (const TeleportEntry& entry : table) {
        if (entry.x == state.playerX && entry.y == state.playerY) {
            const TeleportEntry& target = table[entry.ordinal < table.size() ? entry.ordinal : 0];
            return {target.x, target.y};
        }
    }
    return {state.playerX, state.playerY};
}

// A ring of eight-way symmetric points around (cx, cy).
void drawRing(int cx, int cy, int radius) {
    int x = radius;
    int y = 0;
    int error = 1 - radius;
    while (x >= y) {
        for (const auto& [px, py] :
             {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}}) {
            putPixel(cx + px, cy + py, getColor());
        }
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
}

// A line two pixels wide: the second beside the first, across the direction `d`.
void drawWideLine(int x1, int y1, int x2, int y2, Direction d) {
    drawLine(x1, y1, x2, y2);
    drawLine(x1 + d.y, y1 + d.x, x2 + d.y, y2 + d.x);
}

// An arrow across the cell whose top-left pixel is (left, top), pointing along `d`.
void drawArrow(int left, int top, Direction d, bool ringAtTip) {
    const int cx = left + CellSize / 2;
    const int cy = top + CellSize / 2;
    const int reach = CellSize / 2 - 3;
    const int tipX = cx + d.x * reach;
    const int tipY = cy + d.y * reach;
    drawWideLine(cx - d.x * reach, cy - d.y * reach, tipX, tipY, d);
    // The head: two strokes back from the tip, at right angles to each other.
    const int back = 5;
    drawWideLine(tipX, tipY, tipX - d.x * back + d.y * back, tipY - d.y * back + d.x * back, d);
    drawWideLine(tipX, tipY, tipX - d.x * back - d.y * back, tipY - d.y * back - d.x * back, d);
    if (ringAtTip) {
        drawRing(tipX - d.x * 2, tipY - d.y * 2, RingRadius - 1);
    }
}

// Where the mark goes: the cell next to the player in the key's direction (the player's
// own cell at the board's edge), or the cell a jump lands on.
std::pair<int, int> markCell(const PlayState& state, const KeyPress& key) {
    if (key.code == KeyCode::Space) {
        return jumpTarget(state);
    }
    const Direction d = directionOf(key).value_or(Direction{});
    const int x = state.playerX + d.x;
    const int y = state.playerY + d.y;
    if (!onBoard(x, y)) {
        return {state.playerX, state.playerY};
    }
    return {x, y};
}

void drawMark(const PlayState& state, const KeyPress& key, int left, int top) {
    if (key.code == KeyCode::Space) {
        drawRing(left + CellSize / 2, top + CellSize / 2, CellSize / 2 - 2);
        drawRing(left + CellSize / 2, top + CellSize / 2, CellSize / 2 - 5);
        return;
    }
    if (const std::optional<Direction> d = directionOf(key)) {
        drawArrow(left, top, *d, isShot(key));
    }
    (void)state;
}

// Play stands still: only the clock runs, until the time is over or a key is typed.
void waitForKeyOrTime(std::uint64_t micros) {
    const std::uint64_t until = clockMicros() + micros;
    while (clockMicros() < until && !keyPressed()) {
        advanceClock(PollStepMicros);
    }
}

void showMark(const PlayState& state, const KeyPress& key) {
    const auto [x, y] = markCell(state, key);
    const int left = cellLeft(x);
    const int top = cellTop(y);
    const Viewport viewport = getViewport();
    const int colour = getColor();
    setWholeScreenViewport();
    PictureBlock under;
    grabPicture(left, top, left + CellSize - 1, top + CellSize - 1, under);
    setColor(isShot(key) ? ShotColour : StepColour);
    drawMark(state, key, left, top);
    waitForKeyOrTime(HintShowMicros);
    putPicture(left, top, under, DrawMode::Copy);
    setColor(colour);
    setViewport(viewport.x1, viewport.y1, viewport.x2, viewport.y2);
}

} // namespace

Hint findHint(const PlayState& state, std::uint64_t stateBudget) {
    PlayState copy = state;
    copy.undo = nullptr; // the search's keys are no one's to take back
    SolveLimits limits;
    limits.maxStates = stateBudget;
    limits.seconds = 1e9; // the budget is the states alone, the same on every machine
    const SolveResult result = solveFromState(copy, limits);
    Hint hint;
    hint.statesSearched = result.statesSearched;
    switch (result.outcome) {
    case SolveOutcome::Solved:
        if (!result.steps.empty()) {
            hint.outcome = HintOutcome::NextKey;
            hint.key = result.steps.front().key;
        }
        break;
    case SolveOutcome::NoSolution:
        hint.outcome = HintOutcome::Unsolvable;
        break;
    case SolveOutcome::LimitReached:
        hint.outcome = HintOutcome::NotFound;
        break;
    }
    return hint;
}

std::string hintNotFoundText() {
    return translate("Podpowiedz: nie znaleziono rozwiazania w granicach szukania.");
}

std::string hintUnsolvableText() {
    return translate("Tej kajuty nie da sie juz rozwiazac. Backspace zaczyna ja od nowa.");
}

void showHint(const PlayState& state, std::uint64_t stateBudget) {
    const Hint hint = findHint(state, stateBudget);
    switch (hint.outcome) {
    case HintOutcome::NextKey:
        showMark(state, hint.key);
        break;
    case HintOutcome::NotFound:
        showMessage(BoxX, BoxY, hintNotFoundText());
        break;
    case HintOutcome::Unsolvable:
        showMessage(BoxX, BoxY, hintUnsolvableText());
        break;
    }
}

} // namespace kajuta
