#include "game/run_game.h"

#include "game/progress_keeping.h"
#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "game/session_input.h"
#include "model/globals.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/translation.h"
#include "play/play_loop.h"
#include "screen/graphics.h"

namespace kajuta {

namespace {

constexpr unsigned EndPauseMs = 500;
constexpr std::uint8_t MostLives = 255;

bool onLastCabin() {
    return globals.CabinNumber == globals.CabinCount;
}

// "KONIEC" on the cleared board, then a wait for a key, which stays unread.
void showEnd() {
    clearPlayArea();
    drawText(300, 200, translate("KONIEC"));
    delayMs(EndPauseMs);
    while (!keyPressed()) {
        advanceClock(PollStepMicros);
    }
}

void giveBonusLife() {
    globals.NextBonusCabin = static_cast<std::int16_t>(globals.NextBonusCabin + BonusCabinStep);
    if (globals.Lives < MostLives) {
        ++globals.Lives;
    }
}

// Moves on to the next cabin of the list and gives the extra life of a bonus cabin.
void moveToNextCabin() {
    if (globals.CabinNumber >= globals.CabinCount || globals.CurrentCabin == nullptr) {
        return;
    }
    globals.CabinNumber = static_cast<std::int16_t>(globals.CabinNumber + 1);
    globals.CurrentCabin = globals.CurrentCabin->next;
    if (globals.CabinNumber == globals.NextBonusCabin) {
        giveBonusLife();
    }
}

// A cabin solved in the game goes into the player's progress; one continued from a saved
// game counts as solved, but its keys and time are not a whole solution.
void keepSolve() {
    const ScreenPlayView& view = screenPlayView();
    Solve solve;
    solve.afterHint = view.hintShown();
    if (globals.CurrentCabin != globals.SavedCabin.get()) {
        solve.keys = static_cast<std::uint32_t>(view.playedKeys().size());
        solve.ms = view.playMicros() / 1000;
        solve.solution = view.playedKeys();
    }
    noteSolved(globals.CabinNumber, solve);
}

} // namespace

void takeLifeForGivingUp() {
    if (globals.Lives > 0) {
        --globals.Lives;
    }
}

void runGame() {
    SessionPlayInput input;
    while (globals.CurrentCabin != nullptr) {
        PlayResult result = playCabin(*globals.CurrentCabin, true, screenPlayView(), input);
        if (result == PlayResult::GaveUp) {
            takeLifeForGivingUp();
        }
        if (result == PlayResult::Solved) {
            keepSolve();
        }
        if (globals.Lives == 0) {
            result = PlayResult::LeftUnsolved;
        }
        if (result != PlayResult::LeftUnsolved && result != PlayResult::Solved) {
            continue;
        }
        if (onLastCabin()) {
            showEnd();
            result = PlayResult::LeftUnsolved;
        } else {
            spiralWipe();
        }
        moveToNextCabin();
        if (result == PlayResult::LeftUnsolved) {
            return;
        }
    }
}

} // namespace kajuta
