#pragma once
// Where things stand on the screen, and the drawing routines that the menu, the game, play
// and the editor share: the frame, the status panel, clearing the board and the spiral wipe.
// Routines that set a viewport set it back to the whole screen before they return.

#include "files/pictures.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kajuta {

// The length of the time bar; the bar shows the time left, which never runs down.
constexpr std::uint16_t FullTime = 300;

// What the status panel shows.
struct StatusValues {
    std::int16_t cabinNumber = 0;
    std::uint8_t lives = 0;
    std::uint8_t vialsCollected = 0;
    std::uint16_t vialsInCabin = 0;
    std::uint16_t timeLeft = FullTime;
};

std::string numberToText(std::int16_t n);
// Arguments in units of 20 pixels.
void drawWallFrame(const PictureBank& pictures, int x1, int y1, int x2, int y2);
void drawScreenFrame(const PictureBank& pictures);
void drawStatusLabels();
void drawStatusValues(const StatusValues& values);
void clearPlayArea();
constexpr unsigned SpiralCellDelayMs = 5;
// Covers the 308 board cells with the blank picture in a clockwise spiral, SpiralCellDelayMs
// per cell.
void spiralWipe(const PictureBank& pictures);
// The cells of the spiral in the order in which they are laid.
std::vector<std::pair<int, int>> spiralOrder();

} // namespace kajuta
