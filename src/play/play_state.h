#pragma once
// The state of one playCabin call, shared by the mechanics of play (one file each): all that
// exists only while a cabin is played.

#include "model/cabin.h"
#include "platform/keyboard.h"
#include "play/play_input.h"
#include "play/play_view.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kajuta {

// How the play of a cabin ended.
enum class PlayResult : std::uint8_t { LeftUnsolved = 1, GaveUp = 2, Solved = 5 };

struct ShotSlot {
    bool active = false;
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    bool operator==(const ShotSlot&) const = default;
};

struct BlastCell {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool operator==(const BlastCell&) const = default;
};

constexpr int ShotSlotCount = 10;

struct TeleportEntry {
    std::uint16_t ordinal = 0;
    std::uint8_t x = 0;
    std::uint8_t y = 0;
};

class UndoHistory;

struct PlayState {
    // The cabin as it is being played: a copy, so no cabin of the list changes in play.
    Cabin playGrid;
    std::uint16_t vialsInCabin = 0;
    std::uint8_t vialsCollected = 0;
    // The teleports, column by column and top to bottom; entry i has ordinal i + 1.
    std::vector<TeleportEntry> teleportTable;
    std::uint8_t playerX = 0, playerY = 0;
    std::uint8_t sourceX = 0, sourceY = 0;
    std::uint8_t exitX = 0, exitY = 0;
    // Whether the cabin has a Start, a Source and an Exit at all.
    bool hasStart = false, hasSource = false, hasExit = false;
    // False when the set-up found no attractor: nothing in play makes or moves one, so the
    // scan of every pass can be left out.
    bool attractorsOnBoard = true;
    std::uint16_t passCounter = 0;
    bool mayMove = true;
    bool scanRight = true, scanLeft = true, scanDown = true, scanUp = true;
    bool connected = false, allVials = false, onExit = false;
    bool done = false;
    bool gaveUp = false;
    PlayResult result = PlayResult::LeftUnsolved;
    bool onTeleport = false;
    std::int16_t onTeleportX = 0, onTeleportY = 0, onTeleportOrdinal = 0;
    std::array<ShotSlot, ShotSlotCount> shotSlots{};
    bool tickArmed = false;
    std::vector<BlastCell> pendingBlasts;
    std::vector<BlastCell> nextBlasts;
    bool updateStatus = false;
    // The last pass had no key and no tick, moved no one and marked no teleport: until the
    // next tick, every pass without a key changes nothing either (skipIdlePasses).
    bool passChangedNothing = false;
    // Where play reports what it shows; never null while a cabin is played.
    PlayView* view = nullptr;
    // Where play's waits go and its keys come from; never null while a cabin is played.
    PlayInput* input = nullptr;
    // The states the undo key can go back to; null where the keys cannot be taken back.
    UndoHistory* undo = nullptr;
};

} // namespace kajuta
