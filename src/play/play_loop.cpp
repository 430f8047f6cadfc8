/*
 * Runs the play of one cabin from its set-up to its result. setUpPlay builds a PlayState around a
 * copy of the cabin's cells, and each pass then goes through beginPass, an optional key and
 * endPass, all working on that one state. Attractors, teleports and shots act before the key, the
 * pipe is traced after a key has acted, and the exit test comes near the end of the pass. Without
 * a Start both halves of a pass return at once.
 */
#include "play/play_loop.h"

#include "controls/play_keys.h"
#include "model/picture_numbers.h"
#include "platform/clock.h" // PassStepMicros
#include "play/attractors.h"
#include "play/moves.h"
#include "play/pipe.h"
#include "play/save_request.h"
#include "play/shots.h"
#include "play/teleports.h"
#include "play/undo.h"

#include <algorithm>

namespace kajuta {

namespace {

constexpr std::uint16_t TickBit = 16;

struct CellPosition {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
};

// The last cell holding `tile`, scanning columns 1..22 and, within each, rows 1..14.
std::optional<CellPosition> lastCellHolding(const Cabin& grid, TileCode tile) {
    std::optional<CellPosition> found;
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            if (getCell(x, y, grid) == tile) {
                // The search goes on after a match and a later one replaces it: with Starts at (3,
                // 9) and (5, 2) the result is (5, 2), because columns outrank rows.
                found = CellPosition{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
            }
        }
    }
    return found;
}

std::uint16_t countVials(const Cabin& grid) {
    std::uint16_t count = 0;
    for (TileCode tile : grid.cells.bytes) {
        if (tile == Vial) {
            ++count;
        }
    }
    return count;
}

// The player begins on the last Start cell found; every Start cell becomes Empty.
void placePlayer(PlayState& state) {
    // The position has to be found before the loop below empties the Start cells.
    const std::optional<CellPosition> start = lastCellHolding(state.playGrid, Start);
    state.hasStart = start.has_value();
    if (!start) {
        return;
    }
    state.playerX = start->x;
    state.playerY = start->y;
    for (TileCode& tile : state.playGrid.cells.bytes) {
        if (tile == Start) {
            tile = Empty;
        }
    }
}

void findSourceAndExit(PlayState& state) {
    if (const std::optional<CellPosition> source = lastCellHolding(state.playGrid, Source)) {
        state.hasSource = true;
        state.sourceX = source->x;
        state.sourceY = source->y;
    }
    if (const std::optional<CellPosition> exit = lastCellHolding(state.playGrid, Exit)) {
        state.hasExit = true;
        state.exitX = exit->x;
        state.exitY = exit->y;
    }
}

// The tick of shots and blasts comes in the first pass with bit 16 of the counter set after
// a pass with it clear: passes 16, 48, 80 and so on.
bool tickDue(std::uint16_t passCounter, bool tickArmed) {
    return (passCounter & TickBit) != 0 && tickArmed;
}

// True when the tick came in this pass.
bool shotAndBlastTick(PlayState& state) {
    // A clear bit arms the tick, and the first pass with the bit set uses it up: pass 1 arms, 16
    // ticks, 17 to 31 do nothing, 32 arms again and 48 ticks.
    if ((state.passCounter & TickBit) == 0) {
        state.tickArmed = true;
        return false;
    }
    if (!state.tickArmed) {
        return false;
    }
    state.tickArmed = false;
    shotTick(state);
    return true;
}

// What a pass may change outside the key: where the player stands and which teleport is
// marked.
struct PassMarks {
    std::uint8_t playerX, playerY;
    bool onTeleport;
    std::int16_t onTeleportOrdinal;
    bool operator==(const PassMarks&) const = default;
};

PassMarks passMarks(const PlayState& state) {
    return {state.playerX, state.playerY, state.onTeleport, state.onTeleportOrdinal};
}

void giveUp(PlayState& state) {
    state.done = true;
    state.view->boardWiped();
    state.result = PlayResult::GaveUp;
    state.gaveUp = true;
}

void actOnExtendedKey(PlayState& state, std::uint8_t scan) {
    switch (scan) {
    case ScanCode::Up:
    case ScanCode::Down:
    case ScanCode::Left:
    case ScanCode::Right:
        stepPlayer(state, scan);
        break;
    case ScanCode::F9:
        requestSave(state);
        break;
    case ScanCode::F1:
        state.view->keyHelpRequested();
        break;
    default:
        break;
    }
}

void actOnKey(PlayState& state, const KeyPress& key) {
    if (key.extended()) {
        actOnExtendedKey(state, key.scan);
        return;
    }
    switch (key.code) {
    case KeyCode::Space:
        teleportJump(state);
        break;
    case PlayKey::ShootLeft:
        fireShot(state, -1, 0);
        break;
    case PlayKey::ShootRight:
        fireShot(state, 1, 0);
        break;
    case PlayKey::ShootUp:
        fireShot(state, 0, -1);
        break;
    case PlayKey::ShootDown:
        fireShot(state, 0, 1);
        break;
    case PlayKey::Hint:
        state.view->hintRequested(state);
        break;
    case KeyCode::Backspace:
        giveUp(state);
        break;
    case KeyCode::Esc:
        state.done = true;
        break;
    default:
        break;
    }
}

// The keys whose changes the undo key can take back.
bool undoableKey(const KeyPress& key) {
    if (key.extended()) {
        return key.scan == ScanCode::Up || key.scan == ScanCode::Down ||
               key.scan == ScanCode::Left || key.scan == ScanCode::Right;
    }
    return key.code == KeyCode::Space || key.code == PlayKey::ShootLeft ||
           key.code == PlayKey::ShootRight || key.code == PlayKey::ShootUp ||
           key.code == PlayKey::ShootDown;
}

void handleKey(PlayState& state, const KeyPress& key) {
    if (state.undo != nullptr && !state.undo->empty() && key == KeyPress{PlayKey::Undo, 0}) {
        undoLastKey(state);
        return;
    }
    const bool undoable = state.undo != nullptr && undoableKey(key);
    if (undoable) {
        // rememberBefore has to run before the key acts and keepIfChanged after it, as a pair
        // around actOnKey.
        state.undo->rememberBefore(state);
    }
    actOnKey(state, key);
    if (undoable) {
        state.undo->keepIfChanged(state);
    }
    // tracePipe and exitTest never clear these flags, so they are dropped here and found anew:
    // connected by the trace below, the other two by exitTest at the end of this pass. In a pass
    // without a key they keep their values.
    state.connected = false;
    state.allVials = false;
    state.onExit = false;
    tracePipe(state);
}

} // namespace

PlayState setUpPlay(const Cabin& cabin, bool updateStatus, PlayView& view, PlayInput& input) {
    PlayState state;
    state.playGrid.cells = cabin.cells;
    state.updateStatus = updateStatus;
    state.view = &view;
    state.input = &input;
    state.vialsInCabin = countVials(state.playGrid);
    state.attractorsOnBoard =
        std::any_of(state.playGrid.cells.bytes.begin(), state.playGrid.cells.bytes.end(),
                    [](TileCode tile) { return tile >= AttractorRight && tile <= AttractorDown; });
    // This empties the Start cells, so it comes before cabinShown. The figure is drawn after the
    // cabin, because exclusive-or needs the cell's picture already in place.
    placePlayer(state);
    findSourceAndExit(state);
    buildTeleportTable(state);
    view.cabinShown(state.playGrid);
    if (state.hasStart) {
        view.cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Xor);
    }
    view.statusChanged(state);
    // A cabin without a Start cannot be entered: play ends before its first pass.
    state.done = !state.hasStart;
    return state;
}

void beginPass(PlayState& state) {
    if (!state.hasStart) {
        return;
    }
    // The counter may wrap from 65535 to 0 without upsetting the tick, since 65536 is a multiple
    // of its 32-pass rhythm.
    ++state.passCounter;
    // A pull clears mayMove and the scan flags, so each pass has to set them again; otherwise a
    // player once held would stay held.
    state.mayMove = true;
    state.scanRight = true;
    state.scanLeft = true;
    state.scanDown = true;
    state.scanUp = true;
    const PassMarks before = passMarks(state);
    scanAttractors(state);
    checkTeleport(state);
    const bool ticked = shotAndBlastTick(state);
    // A tick counts as a change even when no shot is in flight. An attractor in the very next cell
    // does not: the player keeps the same cell, and the next pass holds them there again.
    state.passChangedNothing = !ticked && passMarks(state) == before;
}

void endPass(PlayState& state, const std::optional<KeyPress>& key) {
    if (!state.hasStart) {
        return;
    }
    if (key) {
        handleKey(state, *key);
        state.passChangedNothing = false;
    }
    exitTest(state);
    state.input->wait(PassStepMicros);
}

int skipIdlePasses(PlayState& state) {
    if (!state.hasStart || state.done || !state.passChangedNothing) {
        return 0;
    }
    int skipped = 0;
    // Stops one pass short of the tick, which beginPass has to run itself. From counter 20 with
    // the tick unarmed, passes 21 to 47 are jumped: 32 arms it, 48 is due, and 27 is returned. The
    // loop ends because the bit clears and sets again within 32 passes.
    for (;;) {
        const auto next = static_cast<std::uint16_t>(state.passCounter + 1);
        if (tickDue(next, state.tickArmed)) {
            break;
        }
        state.passCounter = next;
        if ((next & TickBit) == 0) {
            state.tickArmed = true;
        }
        ++skipped;
    }
    state.input->wait(static_cast<std::uint64_t>(skipped) * PassStepMicros);
    return skipped;
}

void runPass(PlayState& state, const std::optional<KeyPress>& key) {
    beginPass(state);
    endPass(state, key);
}

PlayResult playResult(const PlayState& state) {
    // Giving up is tested first, so it wins over a solved board. Esc sets only done, so leaving
    // that way gives LeftUnsolved unless all three flags hold.
    if (state.gaveUp) {
        return PlayResult::GaveUp;
    }
    if (state.connected && state.allVials && state.onExit) {
        return PlayResult::Solved;
    }
    return PlayResult::LeftUnsolved;
}

PlayResult playCabin(const Cabin& cabin, bool updateStatus, PlayView& view, PlayInput& input) {
    PlayState state = setUpPlay(cabin, updateStatus, view, input);
    // The state only points to this history, so its undo pointer is good until this call returns.
    UndoHistory history;
    if (view.undoAllowed()) {
        state.undo = &history;
    }
    std::uint32_t pass = 0;
    // Without a Start, done is already set: no pass runs, yet playEnded is still reported.
    while (!state.done) {
        beginPass(state);
        ++pass;
        // The input is asked for a key after the phases, so a key typed during a pull or a shot
        // step of this pass is already waiting.
        const std::optional<KeyPress> key = input.typedKey();
        if (key) {
            view.keyTaken(pass, *key);
        }
        endPass(state, key);
    }
    view.playEnded(state);
    return playResult(state);
}

} // namespace kajuta
