#pragma once
// The message box, the yes/no box, and the frame and spacing of a framed list.
//
// Contract:
// - showMessage(x, y, text) / askYesNo(x, y, text): the body is (x, y)-(x+350, y+100), the
//   frame reaches 7 pixels further out; every caller uses (BoxX, BoxY) with the whole
//   screen as viewport. The text is wrapped into at most four lines of 23 characters,
//   drawn in the current colour, font 1 size 1, centred on x + 180. The text settings are
//   the caller's again before the key is read, and the screen under the box is restored
//   exactly, byte for byte, when the box closes. The colour is left as found.
//   showMessage returns after one readKey (an extended key's scan code stays waiting).
//   askYesNo returns 'T' (yes) or 'N' (no), answered by "T" and "N" in Polish, "Y" and "N"
//   in English, in either case; every other key, extended keys by their scan code, is
//   ignored.
// - wrapMessage(text, lines): fills lines (all four set, unused ones empty) and returns
//   how many it filled, 1..4. A line longer than 23 ends at the last space among the first
//   23 characters (the space kept) and the rest starts with that space; with no space
//   there the line is cut after 23 characters. Text after four lines is dropped.
// - drawFramedBox: eight outlines (light at distance 0, 2, 7; dark otherwise), the four
//   corner bevels in light, and the inside darkened in a checker (x + y odd -> 0).
// - drawColoredRectangle: outline in `colour`; the current colour is the same afterwards.

#include <array>
#include <string>
#include <string_view>

namespace kajuta {

// The frame drawFramedBox draws reaches this far out of the body, in these colours.
constexpr int BoxFrameWidth = 7;
constexpr int BoxLightColour = 15;
constexpr int BoxDarkColour = 8;

// A framed list (the key help, the cabin list): its title this far below the top of the
// body, one line of text every ListLineStep pixels, and the column heads in this colour.
constexpr int ListTopMargin = 12;
constexpr int ListLineStep = 22;
constexpr int ListHeadColour = 7;

constexpr int BoxX = 150;
constexpr int BoxY = 150;
constexpr int MessageLineLength = 23;
constexpr int MessageLineCount = 4;

using MessageLines = std::array<std::string, MessageLineCount>;

void showMessage(int x, int y, std::string_view text);
char askYesNo(int x, int y, std::string_view text);
int wrapMessage(std::string_view text, MessageLines& lines);
void drawFramedBox(int x1, int y1, int x2, int y2, int light, int dark);
void drawColoredRectangle(int x1, int y1, int x2, int y2, int colour);

} // namespace kajuta
