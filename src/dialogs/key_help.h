#pragma once
// The key help: a framed box listing the keys of the screen on display.
//
// Contract:
// - showKeyHelp(help) draws the box over the middle of the screen: the title on top, a row
//   of column heads, one line per entry (the keys, the gamepad controls that type them, what
//   they do) and a last line saying that any key closes it, every text in the selected
//   language. It then reads one whole key (an extended key with its scan code), which does
//   nothing else, and puts the screen under the box back exactly, byte for byte. The
//   viewport, the colour and the text settings are as found. Nothing else runs while the box
//   waits: in play no pass runs, so no time passes.
// - padLabel(line) is the gamepad column of a line, from the gamepad's table: keys
//   that all come from plain directions of the d-pad are "krzyzak", from the right stick
//   "prawa galka"; otherwise each key's control, with "LT+" when the left trigger must be
//   held, joined by ", " (a group only when every key of the line comes from it). Keys no
//   control types are left out; empty when none is left.
//   Polish; the box translates it.
// - In a help of play's keys (playKeys), a line whose keys the player moved to other
//   physical keys (play_keys.h) shows those keys, by their key-script names; its pad column
//   stays, since in play the pad types each action's key wherever it was moved.
// - keyHelpBox(lineCount) is the rectangle the box covers, frame included; it lies inside
//   the screen for up to KeyHelpMostLines lines.

#include "platform/keyboard.h"

#include <array>
#include <span>
#include <string>

namespace kajuta {

struct KeyHelpLine {
    const char* keys;
    const char* action;
    std::array<KeyPress, 4> presses{}; // the keys of the line; {0, 0} ends them
};

// What one screen's help lists: its title and its keys.
struct KeyHelp {
    const char* title;
    std::span<const KeyHelpLine> lines;
    bool playKeys = false; // the keys of play, which the settings may move
};

struct KeyHelpBox {
    int x1, y1, x2, y2;
};

constexpr int KeyHelpMostLines = 15;
// Where the three columns of a line begin, from the box body's left edge, and the body's width.
constexpr int KeyHelpKeysX = 15;
constexpr int KeyHelpPadX = 120;
constexpr int KeyHelpActionX = 280;
constexpr int KeyHelpBodyWidth = 600;

void showKeyHelp(const KeyHelp& help);
std::string padLabel(const KeyHelpLine& line);
// The keys column and the pad column as the box shows them, in the selected language.
std::string shownKeys(const KeyHelpLine& line, const KeyHelp& help);
std::string shownPadLabel(const KeyHelpLine& line);
KeyHelpBox keyHelpBox(int lineCount);

} // namespace kajuta
