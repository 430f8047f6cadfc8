#include "game/run_game.h"

#include "game/progress_keeping.h"
#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "game/session_input.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/translation.h"
#include "play/play_loop.h"
#include "screen/graphics.h"

namespace kajuta {

namespace {

constexpr unsigned EndPauseMs = 500;
constexpr std::uint8_t MostLives = 255;

bool onLastCabin(const GameRun& run) {
    return run.cabinNumber == run.levelSet.cabinCount;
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

void giveBonusLife(GameRun& run) {
    run.nextBonusCabin = static_cast<std::int16_t>(run.nextBonusCabin + BonusCabinStep);
    if (run.lives < MostLives) {
        ++run.lives;
    }
}

// Moves on to the next cabin of the list and gives the extra life of a bonus cabin.
void moveToNextCabin(GameRun& run) {
    if (run.cabinNumber >= run.levelSet.cabinCount || run.currentCabin() == nullptr) {
        return;
    }
    run.moveOn();
    if (run.cabinNumber == run.nextBonusCabin) {
        giveBonusLife(run);
    }
}

// A cabin solved in the game goes into the player's progress; one continued from a saved
// game counts as solved, but its keys and time are not a whole solution.
void keepSolve(const GameRun& run, const ScreenPlayView& view) {
    Solve solve;
    solve.afterHint = view.hintShown();
    if (!run.savedCabin) {
        solve.keys = static_cast<std::uint32_t>(view.playedKeys().size());
        solve.ms = view.playMicros() / 1000;
        solve.solution = view.playedKeys();
    }
    noteSolved(run.levelSet, run.cabinNumber, solve);
}

} // namespace

void takeLifeForGivingUp(GameRun& run) {
    if (run.lives > 0) {
        --run.lives;
    }
}

SavedGamePlace placeOf(const GameRun& run) {
    return {run.levelSet.name, run.lives, run.cabinNumber};
}

void runGame(GameRun& run, ScreenPlayView& view) {
    SessionPlayInput input;
    while (const Cabin* cabin = run.currentCabin()) {
        view.setPlace(placeOf(run));
        PlayResult result = playCabin(*cabin, true, view, input);
        if (result == PlayResult::GaveUp) {
            takeLifeForGivingUp(run);
        }
        if (result == PlayResult::Solved) {
            keepSolve(run, view);
        }
        if (run.lives == 0) {
            result = PlayResult::LeftUnsolved;
        }
        if (result != PlayResult::LeftUnsolved && result != PlayResult::Solved) {
            continue;
        }
        if (onLastCabin(run)) {
            showEnd();
            result = PlayResult::LeftUnsolved;
        } else {
            spiralWipe(view.pictures());
        }
        moveToNextCabin(run);
        if (result == PlayResult::LeftUnsolved) {
            return;
        }
    }
}

} // namespace kajuta
