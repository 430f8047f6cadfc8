#pragma once
// Start-up, the main menu and shut-down.

namespace kajuta {

// The program: start-up, then the menu loop until Esc or "Koniec". Returns the exit code.
int runProgram();

void drawMenuScreen();
// Inverts every pixel of the rectangle, corners included: 0 becomes 15, anything else 0.
void invertRectangle(int x1, int y1, int x2, int y2);
// One key of the menu loop (read here), acted on as the menu does.
void runMenuKey();

} // namespace kajuta
