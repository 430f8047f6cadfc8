/*
 * Boxes that hold the program until a key is read. openBox takes a copy of the picture under the
 * box, draws the frame and the wrapped text and returns the copy, which closeBox puts back after
 * the key. Both work out the frame's corner from x and y, so they must be given the same ones.
 * Colour and text settings are shared by all drawing, so they are noted before a change and set
 * again afterwards.
 */
#include "dialogs/boxes.h"

#include "platform/keyboard.h"
#include "platform/translation.h"
#include "screen/graphics.h"

#include <cctype>

namespace kajuta {

namespace {

constexpr int BodyWidth = 350;
constexpr int BodyHeight = 100;
constexpr int TextCentreOffset = 180;
// Four lines of 23 take at most 92 characters, so this cut does not change what the box shows.
constexpr int MaximumText = 255;

// Starts a short text lower, nearer the middle of the body: with the spacing in openBox one line
// is centred at y + 45, two at y + 35 and y + 60, four run from y + 10 to y + 85.
int textShift(int lineCount) {
    switch (lineCount) {
    case 1:
        return 35;
    case 2:
        return 25;
    case 3:
        return 12;
    default:
        return 0;
    }
}

// The part of a box that stays the same for both kinds: save, draw, give settings back.
PictureBlock openBox(int x, int y, std::string_view text) {
    const std::string copy(text.substr(0, MaximumText));
    const TextSettings saved = getTextSettings();
    setTextAlign(HorizontalAlign::Center, VerticalAlign::Center);
    setTextStyle(1, 0, 1);
    MessageLines lines;
    const int x1 = x - BoxFrameWidth;
    const int y1 = y - BoxFrameWidth;
    const int x2 = x + BodyWidth + BoxFrameWidth;
    const int y2 = y + BodyHeight + BoxFrameWidth;
    PictureBlock background(static_cast<std::size_t>(pictureSize(x1, y1, x2, y2)));
    // Taken before drawFramedBox paints, and out to the frame's edge: a box at (150, 150) needs
    // (143, 143)-(507, 257).
    grabPicture(x1, y1, x2, y2, background);
    const int count = wrapMessage(copy, lines);
    drawFramedBox(x, y, x + BodyWidth, y + BodyHeight, BoxLightColour, BoxDarkColour);
    const int top = y + textShift(count);
    for (int i = 0; i < MessageLineCount; ++i) {
        drawText(x + TextCentreOffset, top + 10 + 25 * i, lines[static_cast<std::size_t>(i)]);
    }
    setTextAlign(saved.horizontal, saved.vertical);
    setTextStyle(saved.font, saved.direction, saved.size);
    return background;
}

void closeBox(int x, int y, const PictureBlock& background) {
    putPicture(x - BoxFrameWidth, y - BoxFrameWidth, background, DrawMode::Copy);
}

char upper(std::uint8_t key) {
    return static_cast<char>(std::toupper(key));
}

// The letters that answer in the language shown: "T" and "N" in Polish.
char readYesNo() {
    // Just the first byte of each translation counts, so the two must begin with different
    // letters; yes is tested first and would win a tie.
    const char yes = upper(static_cast<std::uint8_t>(*translateInContext("yes key", "T")));
    const char no = upper(static_cast<std::uint8_t>(*translateInContext("no key", "N")));
    for (;;) {
        std::uint8_t key = readKey();
        if (key == KeyCode::Extended) {
            key = readKey();
        }
        const char answer = upper(key);
        if (answer == yes) {
            return 'T';
        }
        if (answer == no) {
            return 'N';
        }
    }
}

} // namespace

int wrapMessage(std::string_view text, MessageLines& lines) {
    for (std::string& line : lines) {
        line.clear();
    }
    std::string rest(text);
    for (int k = 0; k < MessageLineCount; ++k) {
        std::string& line = lines[static_cast<std::size_t>(k)];
        if (rest.size() <= MessageLineLength) {
            line = rest;
            return k + 1;
        }
        // The search starts at index 22, so the kept space still fits. A 30-character text with
        // that space at index 20 gives a line of 21 characters, then one of 10, and the result 2.
        const std::size_t space = rest.rfind(' ', MessageLineLength - 1);
        if (space == std::string::npos) {
            line = rest.substr(0, MessageLineLength);
            rest.erase(0, MessageLineLength);
            continue;
        }
        line = rest.substr(0, space + 1);
        rest.erase(0, space);
    }
    return MessageLineCount;
}

void drawColoredRectangle(int x1, int y1, int x2, int y2, int colour) {
    const int noted = getColor();
    setColor(colour);
    drawRectangle(x1, y1, x2, y2);
    setColor(noted);
}

void drawFramedBox(int x1, int y1, int x2, int y2, int light, int dark) {
    const int noted = getColor();
    for (int i = 0; i <= 7; ++i) {
        const bool lightRing = i == 0 || i == 2 || i == 7;
        drawColoredRectangle(x1 - i, y1 - i, x2 + i, y2 + i, lightRing ? light : dark);
    }
    setColor(light);
    drawLine(x1, y1, x1 - 2, y1 - 2);
    drawLine(x2, y1, x2 + 2, y1 - 2);
    drawLine(x2, y2, x2 + 2, y2 + 2);
    drawLine(x1, y2, x1 - 2, y2 + 2);
    // Stays one pixel inside the outline. Half the pixels keep the old picture, so a caller that
    // wants a plain ground clears it first.
    for (int x = x1 + 1; x <= x2 - 1; ++x) {
        for (int y = y1 + 1; y <= y2 - 1; ++y) {
            if ((x + y) % 2 != 0) {
                putPixel(x, y, 0);
            }
        }
    }
    setColor(noted);
}

void showMessage(int x, int y, std::string_view text) {
    const PictureBlock background = openBox(x, y, text);
    readKey();
    closeBox(x, y, background);
}

char askYesNo(int x, int y, std::string_view text) {
    const PictureBlock background = openBox(x, y, text);
    const char answer = readYesNo();
    closeBox(x, y, background);
    return answer;
}

} // namespace kajuta
