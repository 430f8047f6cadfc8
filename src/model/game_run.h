#pragma once
// A game under way: the level set played, where in it the player is, and the lives.

#include "model/cabin.h"

#include <cstdint>
#include <optional>

namespace kajuta {

// The lives a game begins with.
constexpr std::uint8_t StartLives = 5;

struct GameRun {
    LevelSet levelSet;
    // 1-based number of the current cabin (0 only for a saved game of cabin 0).
    std::int16_t cabinNumber = 0;
    std::uint8_t lives = StartLives;
    // The cabin number whose reaching gives the next life.
    std::int16_t nextBonusCabin = 0;
    // The cabin a saved game was continued with, played in place of cabin cabinNumber; the
    // next cabin after it is the list's cabinNumber + 1.
    std::optional<Cabin> savedCabin;

    bool operator==(const GameRun&) const = default;

    // CurrentCabin: the saved cabin while it is played, else cabin cabinNumber of the list;
    // null when there is no such cabin.
    const Cabin* currentCabin() const;
    // Makes cabin `number` of the list current, leaving any saved cabin.
    void startAt(int number);
    // Moves on to the cabin after the current one: the saved cabin gives way to the list.
    void moveOn();
};

} // namespace kajuta
