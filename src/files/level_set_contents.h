#pragma once
// The level-set reader's parts that the saved-game reader shares: reading a level-set file
// whole and checking it before anything in memory changes, and putting it in place.

#include "files/file_names.h"
#include "files/level_set.h"
#include "model/cabin.h"

#include <string>
#include <string_view>
#include <vector>

namespace kajuta {

struct LevelSetContents {
    LevelSetHeader header{}; // unscrambled
    std::uint8_t count = 0;
    std::uint8_t reserved = 0;
    std::vector<CabinGrid> grids; // exactly `count`
};

// Reads and checks the file at `gamePath`. Missing: no such file. Unreadable: it is there
// but cannot be read. Damaged: it is shorter than its header and count say. `detail` names
// the file. Bytes after the largest level set (LevelSetLargestBytes) are never read.
LoadOutcome readLevelSetContents(std::string_view gamePath, LevelSetContents& contents,
                                 std::string& detail);
// The same for a host path, taken as it stands (kajuta-tool's files).
LoadOutcome readLevelSetHostFile(const std::string& hostFile, LevelSetContents& contents,
                                 std::string& detail);
// Replaces the set's cabins with the contents' grids (one Empty cabin for none) and sets its
// count, reserved byte and lock. The name stays.
void installLevelSet(const LevelSetContents& contents, LevelSet& set);

} // namespace kajuta
