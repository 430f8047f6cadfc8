#include "game/screen_view.h"

#include "dialogs/key_help.h"
#include "game/saving.h"
#include "game/screen_layout.h"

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

} // namespace

// The panel shows the play's vials from the globals that play keeps them in.
void ScreenPlayView::statusChanged(std::uint8_t, std::uint16_t) {
    drawStatusValues();
}

void ScreenPlayView::boardWiped() {
    spiralWipe();
}

void ScreenPlayView::saveRequested(const Cabin& grid) {
    saveGameDuringPlay(grid);
}

void ScreenPlayView::keyHelpRequested() {
    showKeyHelp("Klawisze gry", PlayKeys);
}

PlayView& screenPlayView() {
    static ScreenPlayView view;
    return view;
}

} // namespace kajuta
