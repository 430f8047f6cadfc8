/*
 * Decides whether pipe pieces join the Source to an Exit and whether the play is won. A trace
 * walks from cell to cell, and each piece either gives it a new direction or ends it. tracePipe
 * and exitTest only switch their flags on in the shared state, so the caller has to clear them
 * before asking anew. exitTest relies on the connected flag that tracePipe left.
 */
#include "play/pipe.h"

#include "model/picture_numbers.h"

#include <optional>

namespace kajuta {

namespace {

enum class Direction { Right, Left, Down, Up };

constexpr Direction TraceStarts[] = {Direction::Right, Direction::Left, Direction::Down,
                                     Direction::Up};

int stepX(Direction direction) {
    switch (direction) {
    case Direction::Right:
        return 1;
    case Direction::Left:
        return -1;
    default:
        return 0;
    }
}

// Rows are numbered downwards, so Down adds one to y.
int stepY(Direction direction) {
    switch (direction) {
    case Direction::Down:
        return 1;
    case Direction::Up:
        return -1;
    default:
        return 0;
    }
}

// The direction in which a trace moving in `moving` leaves a cell holding `tile`, or
// nothing when the tile has no end facing it.
std::optional<Direction> turn(Direction moving, TileCode tile) {
    switch (tile) {
    case PipeH:
        if (moving == Direction::Right || moving == Direction::Left) {
            return moving;
        }
        return std::nullopt;
    case PipeV:
        if (moving == Direction::Down || moving == Direction::Up) {
            return moving;
        }
        return std::nullopt;
    // The tile names the two open ends, while `moving` is the way of travel: a trace moving Right
    // enters by the left end and leaves Down, and one moving Up enters by the lower end and leaves
    // Left.
    case PipeLeftDown:
        if (moving == Direction::Right) {
            return Direction::Down;
        }
        if (moving == Direction::Up) {
            return Direction::Left;
        }
        return std::nullopt;
    case PipeRightDown:
        if (moving == Direction::Left) {
            return Direction::Down;
        }
        if (moving == Direction::Up) {
            return Direction::Right;
        }
        return std::nullopt;
    case PipeRightUp:
        if (moving == Direction::Left) {
            return Direction::Up;
        }
        if (moving == Direction::Down) {
            return Direction::Right;
        }
        return std::nullopt;
    case PipeLeftUp:
        if (moving == Direction::Right) {
            return Direction::Up;
        }
        if (moving == Direction::Down) {
            return Direction::Left;
        }
        return std::nullopt;
    // The Source is no pipe piece either, so a trace that comes back to it ends here.
    default:
        return std::nullopt;
    }
}

// Follows the pipe leaving the Source in one direction; true when it reaches an Exit. A trace
// enters every piece through one of its ends, so it never passes a cell twice.
bool traceReachesExit(const Cabin& grid, int x, int y, Direction direction) {
    for (int cells = 0; cells < GridBytes; ++cells) {
        x += stepX(direction);
        y += stepY(direction);
        if (!onBoard(x, y)) {
            return false;
        }
        const TileCode tile = getCell(x, y, grid);
        // An Exit counts from whichever side the trace enters it. It has to be tested before turn,
        // which would end the trace there.
        if (tile == Exit) {
            return true;
        }
        const std::optional<Direction> next = turn(direction, tile);
        if (!next) {
            return false;
        }
        direction = *next;
    }
    return false;
}

} // namespace

void tracePipe(PlayState& state) {
    if (!state.hasSource) {
        return;
    }
    for (Direction start : TraceStarts) {
        if (traceReachesExit(state.playGrid, state.sourceX, state.sourceY, start)) {
            state.connected = true;
        }
    }
}

void exitTest(PlayState& state) {
    // A cabin without vials passes at once, as 0 equals 0.
    if (state.vialsCollected == state.vialsInCabin) {
        state.allVials = true;
    }
    if (!state.hasExit) {
        return;
    }
    if (state.playerX == state.exitX && state.playerY == state.exitY) {
        state.onExit = true;
    }
    const bool open = state.allVials && state.connected;
    state.view->cellPicture(state.exitX, state.exitY,
                            open ? Picture::ExitOpen : Picture::ExitClosed, DrawMode::Copy);
    if (state.connected && state.allVials && state.onExit) {
        state.done = true;
    }
}

} // namespace kajuta
