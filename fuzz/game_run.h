#pragma once
// One run of the whole program in this process, headless, from the title screen, in a fresh
// game directory, with the checks of what a run may do. Shared by the whole-game fuzz
// target and the soak run; a broken property stops the process (fuzz_support.h's check).
//
// What every run must keep:
// - it ends (its keys run out, or Esc or "Koniec" ends the program) without a run-time
//   error, within a bounded virtual time: the last key's time, the linger, and a few
//   seconds per key for what a key may set going (a wipe, a pull, a blast);
// - the virtual clock never goes backwards;
// - when the menu's bar was on "Edytor" or "Start", the key leaves the cabin list (the very
//   cabins, their links and grids), CabinCount, LevelSetName and ReservedByte as they were:
//   the editor gives the game's list back on Esc, and play changes no cabin of the list;
// - afterwards every file of the game directory is one that was there, byte for byte,
//   unless it is a level set or saved game in DANE under a name the keys typed, or a new
//   level set or saved game in DANE; each of those the game's readers accept. Nothing new
//   appears outside DANE, no directory appears, no temporary file is left.

#include "game_input.h"

#include <cstdint>
#include <string>

namespace kajuta::fuzz {

// The virtual time a run goes on after its last key.
constexpr std::uint64_t GameRunLingerMs = 250;

// Reads the default game files (Rysunki.dat, DANE\morvi.gra, the title pictures) from a
// built game directory, once, for every run after.
void loadDefaultGameFiles(const std::string& builtGameDirectory);

struct GameRunReport {
    std::uint64_t virtualMicros = 0; // the clock when the run ended
    std::uint64_t shortSteps = 0;    // advances of 500 us: play passes and polls for a key
    int filesWritten = 0;            // files new or changed in the game directory
    int filesChecked = 0;            // files read back by the game's readers
    bool quit = false;               // the program ended by Esc or "Koniec"
    std::uint64_t directoryHash = 0; // of every file's path and bytes afterwards
    std::uint64_t screenHash = 0;    // of the screen at the end, when asked for
    bool operator==(const GameRunReport&) const = default;
};

// With hashScreen, the report holds a hash of the screen the run ended on.
GameRunReport runWholeGame(const GameInput& input, bool hashScreen = false);

} // namespace kajuta::fuzz
