#pragma once
// Drawing cabins as the game draws them, and playing level sets in the real game headless.

#include "kajuta_tool_commands.h"
#include "model/cabin.h"
#include "platform/screen_png.h"

#include <optional>
#include <string>
#include <vector>

namespace kajuta::tool {

// The screen at the set-up of play of the cabin: the frame, a cleared board, the cabin and
// the player on its start cell, as the first cabin of a game shows it.
ScreenImage setUpScreen(const CabinGrid& grid);
// The screen that a game shows when it has moved on to cabin `number` (after the spiral wipe
// and the set-up, with the pulls of the set-up done), in the board and the cabin number.
ScreenImage movedOnScreen(const CabinGrid& grid, int number);

// A copy of the game directory in which the real kajuta plays a level set of our choice.
class GameHarness {
  public:
    explicit GameHarness(const GameOptions& options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // False (with a message on standard error) when the game or its directory is missing.
    bool ready() const { return ready_; }
    // Makes the grids the game's default level set, followed by one cabin of our own, so that
    // the game moves on after the last of them instead of ending.
    bool installCabins(const std::vector<CabinGrid>& grids);
    // Plays from the menu's "Start" with the fragments, and tells whether the game then stands
    // in cabin `solved` + 1 of the installed set: cabins 1..solved were solved.
    bool reachesCabinAfter(const std::vector<std::string>& fragments, int solved);

  private:
    std::optional<ScreenImage> runScript(const std::string& script, unsigned lingerMs);
    bool findKeysToMenu();

    bool ready_ = false;
    std::string binary_;
    std::string directory_;
    std::string keysToMenu_;
    std::vector<CabinGrid> grids_;
};

// Reads a key script fragment; on failure prints why and returns nothing.
std::optional<std::string> readFragment(const std::string& hostFile);

} // namespace kajuta::tool
