#pragma once
// Tiles, cabins and the cabin list.
//
// A cabin is a board of 22 columns and 14 rows of tile codes. The grid is stored column by
// column: cell (x, y), x = 1..22 and y = 1..14, is byte 14 * (x - 1) + (y - 1). Files hold
// grids in exactly this order. The cabins of a level set form a doubly linked list headed
// by FirstCabin (see globals.h); the list owns its cabins.

#include <array>
#include <cstdint>

namespace kajuta {

using TileCode = std::uint8_t;

enum Tile : TileCode {
    Empty = 0,
    Wall = 1,
    Vial = 2,
    PipeH = 3,
    PipeV = 4,
    PipeLeftDown = 5,
    PipeRightDown = 6,
    PipeRightUp = 7,
    PipeLeftUp = 8,
    BlockA = 9,
    Explosive = 10,
    BlockB = 11,
    Teleport = 12,
    Exit = 13,
    Source = 14,
    Start = 15,
    AttractorRight = 16,
    AttractorLeft = 17,
    AttractorUp = 18,
    AttractorDown = 19,
    BrittleWall = 20,
};

// The editor's palette entry that places Empty; never stored in a grid.
constexpr int EraseTool = 21;
constexpr TileCode HighestTile = BrittleWall;

constexpr int BoardColumns = 22;
constexpr int BoardRows = 14;
constexpr int GridBytes = BoardColumns * BoardRows;

constexpr bool onBoard(int x, int y) {
    return x >= 1 && x <= BoardColumns && y >= 1 && y <= BoardRows;
}

struct CabinGrid {
    std::array<TileCode, GridBytes> bytes{};
    bool operator==(const CabinGrid&) const = default;
};

// Byte offset of cell (x, y) in a grid.
constexpr int gridOffset(int x, int y) {
    return BoardRows * (x - 1) + (y - 1);
}

struct Cabin {
    Cabin* prev = nullptr;
    CabinGrid cells;
    Cabin* next = nullptr;
};

// Makes one cabin with every cell Empty and both links nil, and makes it FirstCabin.
// CabinCount is not changed; the list FirstCabin headed before is not released.
void newCabinList();
// Appends a cabin with every cell Empty to the list headed by FirstCabin and returns it.
// CabinCount is not changed. Requires a list.
Cabin* appendCabin();
// Stops the program with a run-time error naming cell (x, y), which is off the board.
[[noreturn]] void offBoardCell(int x, int y);
// The tile of cell (x, y). A coordinate outside 1..22 or 1..14 stops the program with a
// run-time error.
inline TileCode getCell(int x, int y, const Cabin& cabin) {
    if (!onBoard(x, y)) {
        offBoardCell(x, y);
    }
    return cabin.cells.bytes[static_cast<std::size_t>(gridOffset(x, y))];
}
inline void setCell(int x, int y, TileCode value, Cabin& cabin) {
    if (!onBoard(x, y)) {
        offBoardCell(x, y);
    }
    cabin.cells.bytes[static_cast<std::size_t>(gridOffset(x, y))] = value;
}
// The second cabin becomes FirstCabin; the former first cabin is released.
void removeFirstCabin();
// Releases every cabin of the list that `first` heads.
void releaseCabinList(Cabin* first);
// Number of cabins reached from `first` along next.
int countCabins(const Cabin* first);

} // namespace kajuta
