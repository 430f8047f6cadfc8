#pragma once
// Tiles, cabins and the level set that holds them in order.
//
// A cabin is a board of 22 columns and 14 rows of tile codes. The grid is stored column by
// column: cell (x, y), x = 1..22 and y = 1..14, is byte 14 * (x - 1) + (y - 1). Files hold
// grids in exactly this order. A level set owns its cabins, in level order.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
    CabinGrid cells;
    bool operator==(const Cabin&) const = default;
};

// A level set in memory: the cabin list and what its file keeps beside the cabins.
struct LevelSet {
    // The cabins in level order; never empty. A new list is one Empty cabin.
    std::vector<Cabin> cabins{Cabin{}};
    // CabinCount: the cabins the set holds. It equals the list's size but for a file of no
    // cabins, whose list is one Empty cabin with a count of 0.
    std::uint8_t cabinCount = 0;
    // LevelSetName: the name of the file read last, without ".gra".
    std::string name;
    // ReservedByte: kept from the file read last and written back as read.
    std::uint8_t reservedByte = 0;
    // Whether the file read last was locked with an edit code.
    bool locked = false;

    bool operator==(const LevelSet&) const = default;

    // Cabin `number` of the list (1-based), or null when there is none.
    const Cabin* cabinNumbered(int number) const;
    Cabin* cabinNumbered(int number);
};

// Appends a cabin with every cell Empty to the list and returns it. The count is not changed.
Cabin& appendCabin(LevelSet& set);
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

} // namespace kajuta
