#include "game/screen_view.h"

#include "dialogs/key_help.h"
#include "files/pictures.h"
#include "game/saving.h"
#include "game/screen_layout.h"
#include "model/globals.h"
#include "platform/graphics.h"

namespace kajuta {

namespace {

constexpr KeyHelpLine PlayKeys[] = {
    {"Strzalki", "ruch, pchanie rur"},
    {"Spacja", "skok z teleportu"},
    {"a d w s", "strzal w lewo, prawo, gore, dol"},
    {"F9", "zapis gry"},
    {"Backspace", "poddanie kajuty za zycie"},
    {"Esc", "wyjscie z gry"},
    {"F1", "ta pomoc"},
};

constexpr int DotColour = 15;
constexpr int ErasedDotColour = 0;

int pictureMode(DrawMode mode) {
    return mode == DrawMode::Xor ? 1 : 0;
}

// The 2 x 2 pixels at the centre of cell (x, y).
void drawDot(int x, int y) {
    drawRectangle(20 * x + 170, 20 * y + 10, 20 * x + 171, 20 * y + 11);
}

} // namespace

void ScreenPlayView::cabinShown(const Cabin& grid) {
    drawCabin(grid);
}

void ScreenPlayView::cellPicture(int x, int y, int picture, DrawMode mode) {
    drawCellPicture(x, y, picture, pictureMode(mode));
}

void ScreenPlayView::shotDot(int x, int y, bool shown) {
    setColor(shown ? DotColour : ErasedDotColour);
    drawDot(x, y);
    setColor(DotColour);
}

void ScreenPlayView::statusChanged(const PlayState& state) {
    globals.VialsCollected = state.vialsCollected;
    globals.VialsInCabin = state.vialsInCabin;
    if (state.updateStatus) {
        drawStatusValues();
    }
}

void ScreenPlayView::boardWiped() {
    spiralWipe();
}

void ScreenPlayView::saveRequested(const Cabin& grid) {
    saveGameDuringPlay(grid);
}

void ScreenPlayView::keyHelpRequested() {
    showKeyHelp(playKeyHelp());
}

const KeyHelp& playKeyHelp() {
    static const KeyHelp help{"Klawisze gry", PlayKeys};
    return help;
}

void ScreenPlayView::playEnded(const PlayState& state) {
    lastPlayGrid_ = state.playGrid;
}

ScreenPlayView& screenPlayView() {
    static ScreenPlayView view;
    return view;
}

} // namespace kajuta
