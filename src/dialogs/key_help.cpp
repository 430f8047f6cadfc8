#include "dialogs/key_help.h"

#include "dialogs/boxes.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/translation.h"

#include <string>

namespace kajuta {

namespace {

constexpr int FrameWidth = 7;
constexpr int LineStep = 22;
constexpr int TopMargin = 12;
constexpr int BottomMargin = 10;
constexpr int LightColour = 15;
constexpr int DarkColour = 8;
constexpr int KeysColour = 14;
constexpr const char* ClosingLine = "Dowolny klawisz zamyka pomoc";

int bodyHeight(int lineCount) {
    // The title, a gap, the lines, a gap and the closing line, which ends a little above
    // the next line's place.
    return TopMargin + LineStep * (lineCount + 4) + BottomMargin - 2;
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

void drawCentred(const Body& body, int y, const char* text) {
    setTextAlign(HorizontalAlign::Center, VerticalAlign::Top);
    drawText((body.x1 + body.x2) / 2, y, text);
    setTextAlign(HorizontalAlign::Left, VerticalAlign::Top);
}

void drawBox(const Body& body, const char* title, std::span<const KeyHelpLine> lines) {
    setViewport(body.x1, body.y1, body.x2, body.y2, false);
    clearViewport();
    setWholeScreenViewport();
    drawFramedBox(body.x1, body.y1, body.x2, body.y2, LightColour, DarkColour);
    setTextStyle(1, 0, 1);
    setColor(LightColour);
    int y = body.y1 + TopMargin;
    drawCentred(body, y, translate(title));
    y += 2 * LineStep;
    for (const KeyHelpLine& line : lines) {
        setColor(KeysColour);
        drawText(body.x1 + KeyHelpKeysX, y, translate(line.keys));
        setColor(LightColour);
        drawText(body.x1 + KeyHelpActionX, y, translate(line.action));
        y += LineStep;
    }
    drawCentred(body, y + LineStep, translate(ClosingLine));
}

} // namespace

KeyHelpBox keyHelpBox(int lineCount) {
    const Body body = bodyOf(lineCount);
    return {body.x1 - FrameWidth, body.y1 - FrameWidth, body.x2 + FrameWidth, body.y2 + FrameWidth};
}

void showKeyHelp(const KeyHelp& help) {
    const std::span<const KeyHelpLine> lines = help.lines;
    const Viewport viewport = getViewport();
    const TextSettings text = getTextSettings();
    const int colour = getColor();
    setWholeScreenViewport();
    const int lineCount = static_cast<int>(lines.size());
    const KeyHelpBox box = keyHelpBox(lineCount);
    PictureBlock background;
    grabPicture(box.x1, box.y1, box.x2, box.y2, background);
    drawBox(bodyOf(lineCount), help.title, lines);
    setTextStyle(text.font, text.direction, text.size);
    setTextAlign(text.horizontal, text.vertical);
    setColor(colour);
    readKeyPress();
    putPicture(box.x1, box.y1, background, 0);
    setViewport(viewport.x1, viewport.y1, viewport.x2, viewport.y2, viewport.clip);
}

} // namespace kajuta
