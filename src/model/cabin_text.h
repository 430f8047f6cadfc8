#pragma once
// The text form of cabins, in which data/levels/ keeps level sets and the tools show them.
//
//   # a comment line (outside a cabin's rows)
//   cabin The name of the cabin
//   ######################        <- 14 lines of 22 characters, one character per cell
//   #@....-...............
//   ...
//
// One character per tile:
//   .  Empty           #  Wall            o  Vial
//   -  PipeH           |  PipeV           7  PipeLeftDown   r  PipeRightDown
//   L  PipeRightUp     J  PipeLeftUp      A  BlockA         X  Explosive
//   B  BlockB          T  Teleport        E  Exit           S  Source
//   @  Start           >  AttractorRight  <  AttractorLeft  ^  AttractorUp
//   v  AttractorDown   %  BrittleWall
// A cell holding a value above 20 is written as "?" followed, after the grid, by a line
// "raw X Y N" that gives its value.

#include "model/cabin.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kajuta {

struct TextCabin {
    std::string name;
    CabinGrid grid;
};

struct CabinTextResult {
    std::vector<TextCabin> cabins;
    std::optional<std::string> error; // "line N: what is wrong"
};

// The character of a tile code 0..20, or '?' for any other value.
char tileCharacter(TileCode tile);
// The tile code of a character, or nothing when the character names no tile.
std::optional<TileCode> tileFromCharacter(char c);

CabinTextResult parseCabinText(std::string_view text);
std::string formatCabin(const TextCabin& cabin);
std::string formatCabins(const std::vector<TextCabin>& cabins);

} // namespace kajuta
