/*
 * Looks up a level set's cabins by their 1-based number, appends blank ones, and ends the program
 * with a range-check error for a cell off the board.
 */
#include "model/cabin.h"

#include "platform/failure.h"

#include <string>
#include <utility>

namespace kajuta {

void offBoardCell(int x, int y) {
    runtimeError(ErrorCode::RangeCheck,
                 "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the board");
}

const Cabin* LevelSet::cabinNumbered(int number) const {
    if (number < 1 || number > static_cast<int>(cabins.size())) {
        return nullptr;
    }
    return &cabins[static_cast<std::size_t>(number - 1)];
}

Cabin* LevelSet::cabinNumbered(int number) {
    return const_cast<Cabin*>(std::as_const(*this).cabinNumbered(number));
}

// The reference lasts only until the list grows again, since that may move all cabins.
Cabin& appendCabin(LevelSet& set) {
    return set.cabins.emplace_back();
}

} // namespace kajuta
