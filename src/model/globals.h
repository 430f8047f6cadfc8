#pragma once
// The game's global state, grouped in one record.

#include "model/cabin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kajuta {

struct GameGlobals {
    // The cabin list.
    Cabin* FirstCabin = nullptr;
    std::uint8_t CabinCount = 0;
    Cabin* CurrentCabin = nullptr;
    std::int16_t CabinNumber = 0;

    // Playing through a level set.
    std::uint8_t Lives = 5;
    std::int16_t NextBonusCabin = 0;
    std::uint16_t TimeLeft = 300;

    // The level set read last: its name without ".gra", and its reserved byte.
    std::string LevelSetName;
    std::uint8_t ReservedByte = 0;

    // The vials the status panel shows: those of the cabin played last.
    std::uint16_t VialsInCabin = 0;
    std::uint8_t VialsCollected = 0;

    // The main menu.
    std::int16_t MenuCursorY = 0;
    bool QuitRequested = false;
    std::string MenuPromptText;

    // The cabin a saved game was continued with: outside the list, owned here.
    std::unique_ptr<Cabin> SavedCabin;
};

extern GameGlobals globals;

// Releases the cabin list and puts every global back to its value at program start.
void resetGlobals();

} // namespace kajuta
