/*
 * Turns the events of a play into drawing and keeps what outlasts the play: the keys taken, the
 * time, the vial counts and the final grid. cabinShown starts a new record and playEnded closes
 * it, so playMicros and playedKeys describe the cabin played last. Pictures that play reports go
 * through cellPicture, which leaves out a copy that would change nothing by comparing the
 * framebuffer with the pixels remembered in copies_. setPlace has to come before a play, since the
 * status panel and saving use that place.
 */
#include "game/screen_view.h"

#include "controls/play_keys.h"
#include "dialogs/key_help.h"
#include "files/pictures.h"
#include "game/board_drawing.h"
#include "game/hint.h"
#include "game/save_dialog.h"
#include "game/screen_layout.h"
#include "model/board_screen.h"
#include "model/cabin.h"
#include "model/picture_numbers.h"
#include "platform/clock.h"
#include "screen/graphics.h"

#include <algorithm>

namespace kajuta {

namespace {

// Each key is a pair of character and scan code, and the half that does not apply is 0.
constexpr KeyHelpLine PlayKeys[] = {
    {"Strzalki",
     "ruch, pchanie rur",
     {{{0, ScanCode::Up}, {0, ScanCode::Down}, {0, ScanCode::Left}, {0, ScanCode::Right}}}},
    {"Spacja", "skok z teleportu", {{{KeyCode::Space, 0}}}},
    {"a d w s",
     "strzal w lewo, prawo, gore, dol",
     {{{PlayKey::ShootLeft, 0},
       {PlayKey::ShootRight, 0},
       {PlayKey::ShootUp, 0},
       {PlayKey::ShootDown, 0}}}},
    {"F9", "zapis gry", {{{0, ScanCode::F9}}}},
    {"Backspace", "poddanie kajuty za zycie", {{{KeyCode::Backspace, 0}}}},
    {"u", "cofniecie ruchu", {{{PlayKey::Undo, 0}}}},
    {"h", "podpowiedz: nastepny klawisz", {{{PlayKey::Hint, 0}}}},
    {"Esc", "wyjscie z gry", {{{KeyCode::Esc, 0}}}},
    {"F1", "ta pomoc", {{{0, ScanCode::F1}}}},
};

constexpr int DotColour = 15;
constexpr int ErasedDotColour = 0;

// Where row `row` of board cell (x, y) starts in the framebuffer.
std::size_t cellPixelOffset(int x, int y, int row) {
    return framebufferIndex(cellLeft(x), cellTop(y) + row);
}

// The 2 x 2 pixels at the centre of cell (x, y).
void drawDot(int x, int y) {
    const int left = cellLeft(x) + CellSize / 2;
    const int top = cellTop(y) + CellSize / 2;
    drawRectangle(left, top, left + 1, top + 1);
}

} // namespace

void ScreenPlayView::cabinShown(const Cabin& grid) {
    hintShown_ = false;
    playedKeys_.clear();
    startMicros_ = clockMicros();
    // Until playEnded takes the later time, playMicros gives 0; with the previous cabin's end left
    // here, the unsigned difference would wrap.
    endMicros_ = startMicros_;
    drawCabin(pictures_, grid);
}

void ScreenPlayView::keyTaken(std::uint32_t pass, const KeyPress& key) {
    playedKeys_.push_back({pass, key});
}

void ScreenPlayView::hintRequested(const PlayState& state) {
    if (!hintsAllowed_) {
        return;
    }
    hintShown_ = true;
    showHint(state, hintStateBudget_);
}

// Play draws the exit picture again in every pass, mostly over itself. A copy that would
// leave the cell's pixels as they are is left out; the screen is the same either way.
void ScreenPlayView::cellPicture(int x, int y, int picture, DrawMode mode) {
    // The shortcut reads framebuffer positions directly, so it needs a cell on the board, the
    // default viewport and a picture number that indexes copies_. An Xor is drawn each time,
    // because repeating it changes the pixels.
    const bool copy = mode == DrawMode::Copy && picture >= 1 && picture <= PictureCount &&
                      onBoard(x, y) && getViewport() == Viewport{};
    if (copy && cellShowsCopy(x, y, picture)) {
        return;
    }
    drawCellPicture(pictures_, x, y, picture, mode);
    // Only now does the screen hold the picture, and noteCopy reads the pixels back from there.
    if (copy) {
        noteCopy(x, y, picture);
    }
}

bool ScreenPlayView::cellShowsCopy(int x, int y, int picture) const {
    const CopiedPicture& copied = copies_[static_cast<std::size_t>(picture)];
    // A bank handed over by usePictures may hold another block under the same number, and then the
    // remembered pixels say nothing.
    if (!copied.known || copied.block != pictures_[picture]) {
        return false;
    }
    const Framebuffer& screen = framebuffer();
    for (int row = 0; row < PictureSide; ++row) {
        const std::uint8_t* shown = screen.data() + cellPixelOffset(x, y, row);
        // Comparing the real pixels catches whatever was drawn over the cell since, such as the
        // figure or a shot's dot; one differing row is enough to draw again.
        if (!std::equal(shown, shown + PictureSide,
                        copied.pixels.data() + static_cast<std::size_t>(row) * PictureSide)) {
            return false;
        }
    }
    return true;
}

void ScreenPlayView::noteCopy(int x, int y, int picture) {
    CopiedPicture& copied = copies_[static_cast<std::size_t>(picture)];
    const PictureBlock& block = pictures_[picture];
    // One record per picture number serves the whole board, since a copy gives the same pixels in
    // whichever cell it lands.
    if (copied.known && copied.block == block) {
        return;
    }
    copied.known = true;
    copied.block = block;
    const Framebuffer& screen = framebuffer();
    for (int row = 0; row < PictureSide; ++row) {
        const std::uint8_t* shown = screen.data() + cellPixelOffset(x, y, row);
        std::copy(shown, shown + PictureSide,
                  copied.pixels.data() + static_cast<std::size_t>(row) * PictureSide);
    }
}

void ScreenPlayView::shotDot(int x, int y, bool shown) {
    setColor(shown ? DotColour : ErasedDotColour);
    drawDot(x, y);
    setColor(DotColour);
}

void ScreenPlayView::statusChanged(const PlayState& state) {
    // The counts are taken even when the panel is not redrawn, because statusAt hands them out
    // later.
    vialsCollected_ = state.vialsCollected;
    vialsInCabin_ = state.vialsInCabin;
    if (state.updateStatus) {
        drawStatusValues(statusAt(place_.cabinNumber, place_.lives));
    }
}

StatusValues ScreenPlayView::statusAt(std::int16_t cabinNumber, std::uint8_t lives) const {
    // timeLeft keeps its default, FullTime, so drawStatusValues leaves the time bar alone.
    StatusValues values;
    values.cabinNumber = cabinNumber;
    values.lives = lives;
    values.vialsCollected = vialsCollected_;
    values.vialsInCabin = vialsInCabin_;
    return values;
}

void ScreenPlayView::boardWiped() {
    spiralWipe(pictures_);
}

void ScreenPlayView::saveRequested(const Cabin& grid) {
    saveDuringPlay(place_, grid);
}

void ScreenPlayView::keyHelpRequested() {
    showKeyHelp(playKeyHelp());
}

const KeyHelp& playKeyHelp() {
    static const KeyHelp help{"Klawisze gry", PlayKeys, true};
    return help;
}

void ScreenPlayView::playEnded(const PlayState& state) {
    lastPlayGrid_ = state.playGrid;
    endMicros_ = clockMicros();
}

// The board drawn afresh from the state: the cells, the figure (as on a teleport when it
// stands on one) and the dots of the shots that have left the figure's cell. The exit
// picture follows in the pass's exit test.
void ScreenPlayView::playRestored(const PlayState& state) {
    clearPlayArea();
    drawCabin(pictures_, state.playGrid);
    if (state.onTeleport) {
        // The teleport's picture is blanked first, as the Xor that follows would otherwise mix the
        // figure with it.
        cellPicture(state.playerX, state.playerY, Picture::Blank, DrawMode::Copy);
        cellPicture(state.playerX, state.playerY, Picture::PlayerOnTeleport, DrawMode::Xor);
    } else {
        cellPicture(state.playerX, state.playerY, Picture::Player, DrawMode::Xor);
    }
    for (const ShotSlot& shot : state.shotSlots) {
        if (shot.active && (shot.x != state.playerX || shot.y != state.playerY)) {
            shotDot(shot.x, shot.y, true);
        }
    }
    statusChanged(state);
}

} // namespace kajuta
