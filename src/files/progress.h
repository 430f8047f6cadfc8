#pragma once
// The player's progress: for each level set, told apart by its cabins (a hash of their
// grids, not the file's name), the cabins solved, with the fewest keys, the shortest time
// and the keys of the best solution of each, and whether hints were used.
//
// The text form (progress.ini):
//   # comment lines
//   [set 0123456789abcdef morvi]
//   cabin 3 = keys 12 ms 4500 hints no solution 16:Up 117:Right ...
// A set's line gives its hash (16 hex digits) and its name when it was last played. A cabin
// line gives its number (1..255), the fewest keys (0: solved, but only from a saved game),
// the shortest play in ms of virtual time, "hints yes" when every solve came after a hint,
// and the best solution as PASS:KEY words: the key, as a key script names it, handled in
// that pass of the play (1 the first pass after the set-up).
//
// Contract:
// - parseProgress gives the progress, or nothing and the line and what is wrong with it.
// - progressText writes what parseProgress reads back to the same progress.
// - recordSolved keeps a solve: the cabin is solved; fewer keys replace the best keys and
//   solution, a shorter time the shortest time; a solve without a hint clears "hints yes".

#include "model/cabin.h"
#include "platform/keyboard.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kajuta {

struct PlayedKey {
    std::uint32_t pass = 0;
    KeyPress key;
    bool operator==(const PlayedKey&) const = default;
};

struct CabinProgress {
    std::uint32_t fewestKeys = 0;
    std::uint64_t shortestMs = 0;
    bool hintsUsed = false;
    std::vector<PlayedKey> solution;
    bool operator==(const CabinProgress&) const = default;
};

struct SetProgress {
    std::string name;
    std::map<int, CabinProgress> cabins; // the solved ones, by number
    bool operator==(const SetProgress&) const = default;
    // The number of the highest cabin solved; 0 when none is.
    int highestSolved() const { return cabins.empty() ? 0 : cabins.rbegin()->first; }
};

// What one solve of a cabin brings.
struct Solve {
    std::uint32_t keys = 0; // 0: from a saved game, so no whole solution
    std::uint64_t ms = 0;
    bool afterHint = false;
    std::vector<PlayedKey> solution;
};

struct Progress {
    std::map<std::string, SetProgress> sets; // by hash
    bool operator==(const Progress&) const = default;
};

struct ProgressFault {
    int line = 0;
    std::string message;
};

std::optional<Progress> parseProgress(std::string_view text, ProgressFault* fault = nullptr);
std::string progressText(const Progress& progress);

// The hash of a set's cabins: 16 hex digits over every grid in order.
std::string levelSetHash(const std::vector<CabinGrid>& grids);
// The same for the set's first cabinCount cabins.
std::string cabinListHash(const LevelSet& set);

void recordSolved(Progress& progress, const std::string& hash, const std::string& name, int cabin,
                  const Solve& solve);

} // namespace kajuta
