#include "model/cabin.h"

#include "model/globals.h"
#include "platform/failure.h"

#include <string>

namespace kajuta {

GameGlobals globals;

void offBoardCell(int x, int y) {
    runtimeError(ErrorCode::RangeCheck,
                 "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the board");
}

void newCabinList() {
    globals.FirstCabin = new Cabin();
}

Cabin* appendCabin() {
    if (globals.FirstCabin == nullptr) {
        runtimeError(ErrorCode::RangeCheck, "a cabin was appended to no list");
    }
    Cabin* last = globals.FirstCabin;
    while (last->next != nullptr) {
        last = last->next;
    }
    Cabin* cabin = new Cabin();
    cabin->prev = last;
    last->next = cabin;
    return cabin;
}

void removeFirstCabin() {
    Cabin* first = globals.FirstCabin;
    if (first == nullptr) {
        return;
    }
    globals.FirstCabin = first->next;
    if (globals.FirstCabin != nullptr) {
        globals.FirstCabin->prev = nullptr;
    }
    delete first;
}

void releaseCabinList(Cabin* first) {
    while (first != nullptr) {
        Cabin* next = first->next;
        delete first;
        first = next;
    }
}

int countCabins(const Cabin* first) {
    int count = 0;
    for (; first != nullptr; first = first->next) {
        ++count;
    }
    return count;
}

void resetGlobals() {
    releaseCabinList(globals.FirstCabin);
    globals = GameGlobals{};
}

} // namespace kajuta
