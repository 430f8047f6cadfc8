#pragma once
// The key help: a framed box listing the keys of the screen on display.
//
// Contract:
// - showKeyHelp(help) draws the box over the middle of the screen, with the title
//   on top, one line per key (the keys on the left, what they do on the right) and a last
//   line saying that any key closes it, every text in the selected language. It then reads one
//   whole key (an extended key with its scan code), which does nothing else, and puts the screen
//   under the box back exactly, byte for byte. The viewport, the colour and the text settings are
//   as found. Nothing else runs while the box waits: in play no pass runs, so no time passes.
// - keyHelpBox(lineCount) is the rectangle the box covers, frame included; it lies inside
//   the screen for up to KeyHelpMostLines lines.

#include <span>

namespace kajuta {

struct KeyHelpLine {
    const char* keys;
    const char* action;
};

// What one screen's help lists: its title and its keys.
struct KeyHelp {
    const char* title;
    std::span<const KeyHelpLine> lines;
};

struct KeyHelpBox {
    int x1, y1, x2, y2;
};

constexpr int KeyHelpMostLines = 15;
// Where the two columns of a line begin, from the box body's left edge, and the body's width.
constexpr int KeyHelpKeysX = 20;
constexpr int KeyHelpActionX = 190;
constexpr int KeyHelpBodyWidth = 540;

void showKeyHelp(const KeyHelp& help);
KeyHelpBox keyHelpBox(int lineCount);

} // namespace kajuta
