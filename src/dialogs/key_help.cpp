/*
 * Draws a table of keys over the screen, waits for one key and puts the picture back. showKeyHelp
 * handles the saving and restoring, while drawBox lays out the title, the heads and the rows from
 * top to bottom. The keys column is the line's own text unless its keys were moved; the pad column
 * is worked out from the same keys through padPressFor. bodyOf gives the place both for drawing
 * and for the saved rectangle, so the two agree as long as they get the same line count.
 */
#include "dialogs/key_help.h"

#include "controls/gamepad_keys.h"
#include "controls/keyscript.h"
#include "controls/play_keys.h"
#include "dialogs/boxes.h"
#include "platform/translation.h"
#include "screen/graphics.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kajuta {

namespace {

// The least space between the end of a column's text and the next column.
constexpr int ColumnGap = 10;
constexpr int BottomMargin = 10;
constexpr int KeysColour = 14;
// The Polish words from here to RightStick are what translate is given when the box is drawn;
// padLabel uses the pad names as they stand. The trigger prefix is the same in both languages.
constexpr const char* ClosingLine = "Dowolny klawisz zamyka pomoc";
constexpr const char* KeysHead = "klawisz";
constexpr const char* PadHead = "pad";
constexpr const char* ActionHead = "co robi";
constexpr const char* TriggerPrefix = "LT+";
constexpr const char* DirectionPad = "krzyzak";
constexpr const char* RightStick = "prawa galka";

// The name of a control in the pad column.
const char* controlName(PadControl control) {
    // There is no default case, so a compiler can warn when a control is added without a name
    // here.
    switch (control) {
    case PadControl::Up:
        return "gora";
    case PadControl::Down:
        return "dol";
    case PadControl::Left:
        return "lewo";
    case PadControl::Right:
        return "prawo";
    case PadControl::A:
        return "A";
    case PadControl::B:
        return "B";
    case PadControl::X:
        return "X";
    case PadControl::Y:
        return "Y";
    case PadControl::Back:
        return "Back";
    case PadControl::Start:
        return "Start";
    case PadControl::LeftShoulder:
        return "LB";
    case PadControl::RightShoulder:
        return "RB";
    case PadControl::RightStickLeft:
        return "galka w lewo";
    case PadControl::RightStickRight:
        return "galka w prawo";
    case PadControl::RightStickUp:
        return "galka w gore";
    case PadControl::RightStickDown:
        return "galka w dol";
    }
    return "";
}

bool isRightStick(PadControl control) {
    return control == PadControl::RightStickLeft || control == PadControl::RightStickRight ||
           control == PadControl::RightStickUp || control == PadControl::RightStickDown;
}

struct PadPart {
    bool shifted;
    const char* name;
};

// The keys of a line; with `moved`, where the player moved play's keys.
std::vector<KeyPress> pressesOf(const KeyHelpLine& line, bool moved) {
    std::vector<KeyPress> presses;
    for (const KeyPress& key : line.presses) {
        // A line that uses all four places has no end mark; the loop then ends with the array.
        if (key == KeyPress{}) {
            break;
        }
        presses.push_back(moved ? physicalKeyOf(key) : key);
    }
    return presses;
}

// The keys of a line as play takes them from the keyboard.
std::vector<KeyPress> effectivePresses(const KeyHelpLine& line, const KeyHelp& help) {
    return pressesOf(line, help.playKeys);
}

bool moved(const KeyHelpLine& line, const KeyHelp& help) {
    const std::vector<KeyPress> presses = effectivePresses(line, help);
    // The copy has at most as many keys as the line, in the same order, so comparing over its
    // length stays inside the array. A line without keys counts as not moved.
    return !std::equal(presses.begin(), presses.end(), line.presses.begin());
}

// The pad column's parts, each a control's name (Polish) with the trigger it needs: the
// controls of the line's own keys, which the pad follows to wherever play's keys moved.
std::vector<PadPart> padParts(const KeyHelpLine& line) {
    std::vector<PadPress> presses;
    const std::vector<KeyPress> keys = pressesOf(line, false);
    for (const KeyPress& key : keys) {
        if (const std::optional<PadPress> press = padPressFor(key)) {
            presses.push_back(*press);
        }
    }
    const auto allPlain = [&presses, &keys](bool (*test)(PadControl)) {
        // The sizes differ when some key has no control, and then no group name is used: three
        // keys from up, down and left beside one without a control give "gora, dol, lewo". A
        // single direction also keeps its own name.
        return presses.size() > 1 && presses.size() == keys.size() &&
               std::all_of(presses.begin(), presses.end(),
                           [test](PadPress p) { return !p.shifted && test(p.control); });
    };
    if (allPlain(isDirection)) {
        return {{false, DirectionPad}};
    }
    if (allPlain(isRightStick)) {
        return {{false, RightStick}};
    }
    std::vector<PadPart> parts;
    parts.reserve(presses.size());
    for (const PadPress& press : presses) {
        parts.push_back({press.shifted, controlName(press.control)});
    }
    return parts;
}

std::string joinParts(const std::vector<PadPart>& parts, bool translated) {
    std::string text;
    for (const PadPart& part : parts) {
        text += text.empty() ? "" : ", ";
        text += part.shifted ? TriggerPrefix : "";
        text += translated ? translate(part.name) : part.name;
    }
    return text;
}

// Must follow the steps in drawBox. For 15 lines the height is 12 + 22 * 20 + 10 - 2 = 460, and
// the closing line starts at 12 + 22 * 19 = 430, leaving 30 pixels for it and the margin.
int bodyHeight(int lineCount) {
    // The title, a gap, the column heads, the lines, a gap and the closing line, which ends
    // a little above the next line's place.
    return ListTopMargin + ListLineStep * (lineCount + 5) + BottomMargin - 2;
}

struct Body {
    int x1, y1, x2, y2;
};

Body bodyOf(int lineCount) {
    const int height = bodyHeight(lineCount);
    const int x1 = (ScreenWidth - KeyHelpBodyWidth) / 2;
    const int y1 = (ScreenHeight - height) / 2;
    return {x1, y1, x1 + KeyHelpBodyWidth, y1 + height};
}

// Leaves the alignment at left and top, which drawRow relies on without setting it; the title
// therefore has to be drawn before the first row.
void drawCentred(const Body& body, int y, const char* text) {
    setTextAlign(HorizontalAlign::Center, VerticalAlign::Top);
    drawText((body.x1 + body.x2) / 2, y, text);
    setTextAlign(HorizontalAlign::Left, VerticalAlign::Top);
}

// `text` as far as it fits in `width` pixels: keys moved in the settings can make a column's
// text longer than any default one, and it must not run into the next column.
std::string fitted(std::string text, int width) {
    constexpr std::string_view Cut = "..";
    if (textWidth(text) <= width) {
        return text;
    }
    // The dots count towards the width, so characters go until both fit. Trailing blanks and
    // commas go too, so that a cut list does not end in ", ..". If nothing fits, the dots alone
    // are returned.
    while (!text.empty() && textWidth(text + std::string(Cut)) > width) {
        text.pop_back();
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == ',')) {
        text.pop_back();
    }
    return text + std::string(Cut);
}

// The keys get 120 - 15 - 10 = 95 pixels and the pad 280 - 120 - 10 = 150. The action is drawn
// uncut, so its text has to fit the 320 pixels left in the body.
void drawRow(const Body& body, int y, const char* keys, const std::string& pad, const char* action,
             int keysColour, int actionColour) {
    setColor(keysColour);
    drawText(body.x1 + KeyHelpKeysX, y, fitted(keys, KeyHelpPadX - KeyHelpKeysX - ColumnGap));
    drawText(body.x1 + KeyHelpPadX, y, fitted(pad, KeyHelpActionX - KeyHelpPadX - ColumnGap));
    setColor(actionColour);
    drawText(body.x1 + KeyHelpActionX, y, action);
}

void drawBox(const Body& body, const KeyHelp& help) {
    // The body is cleared because the checker of drawFramedBox would leave half of the old picture
    // showing behind the text. The whole-screen viewport must be back before drawing goes on,
    // since the body's corners are screen coordinates.
    setViewport(body.x1, body.y1, body.x2, body.y2);
    clearViewport();
    setWholeScreenViewport();
    drawFramedBox(body.x1, body.y1, body.x2, body.y2, BoxLightColour, BoxDarkColour);
    setTextStyle(1, 0, 1);
    setColor(BoxLightColour);
    int y = body.y1 + ListTopMargin;
    drawCentred(body, y, translate(help.title));
    y += 2 * ListLineStep;
    drawRow(body, y, translate(KeysHead), translate(PadHead), translate(ActionHead), ListHeadColour,
            ListHeadColour);
    y += ListLineStep;
    for (const KeyHelpLine& line : help.lines) {
        drawRow(body, y, shownKeys(line, help).c_str(), shownPadLabel(line), translate(line.action),
                KeysColour, BoxLightColour);
        y += ListLineStep;
    }
    setColor(BoxLightColour);
    drawCentred(body, y + ListLineStep, translate(ClosingLine));
}

} // namespace

std::string padLabel(const KeyHelpLine& line) {
    return joinParts(padParts(line), false);
}

std::string shownPadLabel(const KeyHelpLine& line) {
    return joinParts(padParts(line), true);
}

std::string shownKeys(const KeyHelpLine& line, const KeyHelp& help) {
    // One moved key is enough to list all the line's keys by their script words, for example "j
    // Space"; otherwise the line's own text is translated.
    if (!moved(line, help)) {
        return translate(line.keys);
    }
    std::string keys;
    for (const KeyPress& key : effectivePresses(line, help)) {
        keys += (keys.empty() ? "" : " ") + keyScriptWord(key);
    }
    return keys;
}

KeyHelpBox keyHelpBox(int lineCount) {
    const Body body = bodyOf(lineCount);
    return {body.x1 - BoxFrameWidth, body.y1 - BoxFrameWidth, body.x2 + BoxFrameWidth,
            body.y2 + BoxFrameWidth};
}

void showKeyHelp(const KeyHelp& help) {
    const Viewport viewport = getViewport();
    const TextSettings text = getTextSettings();
    const int colour = getColor();
    // Comes before the picture is taken, because the box is placed in screen coordinates whatever
    // viewport the caller had.
    setWholeScreenViewport();
    const int lineCount = static_cast<int>(help.lines.size());
    const KeyHelpBox box = keyHelpBox(lineCount);
    PictureBlock background;
    grabPicture(box.x1, box.y1, box.x2, box.y2, background);
    drawBox(bodyOf(lineCount), help);
    setTextStyle(text.font, text.direction, text.size);
    setTextAlign(text.horizontal, text.vertical);
    setColor(colour);
    readKeyPress();
    // The picture goes back while the whole screen is still the viewport, as when it was taken;
    // the caller's viewport follows last.
    putPicture(box.x1, box.y1, background, DrawMode::Copy);
    setViewport(viewport.x1, viewport.y1, viewport.x2, viewport.y2);
}

} // namespace kajuta
