#pragma once
// The saved-game file: "DANE\" + name, 322 bytes.
//
// Layout (little-endian, no gaps):
//   0   1    length of LevelSetName, 0..10
//   1   10   the characters of LevelSetName; the bytes after its length are 0 when written
//            and ignored when read
//   11  1    Lives
//   12  2    CabinNumber, 16-bit signed
//   14  308  the grid of the saved cabin, column by column
//
// Contract:
// - writeSavedGame(name, place, cabin): name is the file name with its extension; writes
//   the place's level-set name, lives and cabin number and cabin.cells through
//   writeFileAtomic. Nothing in memory changes. NameRefused / Failed as for writeLevelSet;
//   the old file stays whole.
// - readSavedGame(name): reads the file and the level set LevelSetName + ".gra" (without
//   asking for a code). Only when both are sound is the result Loaded, and its run the game
//   to go on with: the level set read, the lives and the cabin number of the file, and the
//   saved cabin, played in place of cabin CabinNumber (the next cabin is the list's
//   CabinNumber + 1). The caller sets the next bonus cabin.
//   Missing: no such saved game (or an unsafe name). Unreadable: the saved game, or its
//   level set, is there but cannot be read. Damaged: the file is shorter than 322 bytes,
//   its name length is above 10, its CabinNumber is below 0 or above the level set's
//   count, or its level set is missing or damaged. Then `message` is the Polish text for
//   the message box; nothing was read into memory.

#include "files/level_set.h"
#include "model/cabin.h"
#include "model/game_run.h"

#include <string>
#include <string_view>

namespace kajuta {

// The extension of a saved-game file.
constexpr const char* SavedGameExtension = ".sav";
constexpr int SavedGameBytes = 322;

// What a saved game holds beside its cabin: where the game stands.
struct SavedGamePlace {
    std::string levelSetName;
    std::uint8_t lives = 0;
    std::int16_t cabinNumber = 0;
};

struct SavedGameResult {
    LoadOutcome outcome = LoadOutcome::Missing;
    GameRun run; // the game to go on with when Loaded
    std::string message;
    std::string detail;
    bool loaded() const { return outcome == LoadOutcome::Loaded; }
};

// The bytes of a saved game: the level set's name (cut to LevelSetNameMaximum), the lives, the
// cabin's number and its grid.
Bytes savedGameBytes(std::string_view setName, std::uint8_t lives, std::uint16_t number,
                     const CabinGrid& grid);
WriteResult writeSavedGame(std::string_view name, const SavedGamePlace& place, const Cabin& cabin);
SavedGameResult readSavedGame(std::string_view name);

} // namespace kajuta
