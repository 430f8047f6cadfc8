/*
 * Chooses the cabin to play: a saved one takes precedence over the numbered list until startAt or
 * moveOn drops it.
 */
#include "model/game_run.h"

namespace kajuta {

const Cabin* GameRun::currentCabin() const {
    if (savedCabin) {
        return &*savedCabin;
    }
    return levelSet.cabinNumbered(cabinNumber);
}

void GameRun::startAt(int number) {
    savedCabin.reset();
    cabinNumber = static_cast<std::int16_t>(number);
}

void GameRun::moveOn() {
    savedCabin.reset();
    cabinNumber = static_cast<std::int16_t>(cabinNumber + 1);
}

} // namespace kajuta
