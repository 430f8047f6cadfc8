// The mouse events of the running session, held in order with the keys typed after them
// (pointer.h).
#include "platform/pointer.h"

#include "platform/session_state.h"

#include <variant>

namespace kajuta {

using namespace detail;

namespace detail {

// The keys held behind the mouse events, up to the next mouse event, are typed now.
void releaseHeldKeys() {
    Session& s = session();
    while (!s.held.empty() && std::holds_alternative<KeyPress>(s.held.front())) {
        enterBuffer(std::get<KeyPress>(s.held.front()));
        s.held.pop_front();
    }
}

// A reader that does not take the mouse found no key: the mouse events waiting go, and
// the keys typed after them come in.
void dropHeldPointerEvents() {
    Session& s = session();
    while (!s.held.empty()) {
        if (std::holds_alternative<PointerEvent>(s.held.front())) {
            s.held.pop_front();
        }
        releaseHeldKeys();
    }
}

} // namespace detail

void waitForKeyOrPointer() {
    const Session& s = session();
    if (!s.scanPending && s.buffer.empty()) {
        waitForInput(true);
    }
}

bool handleNextPointerEvent(
    const std::function<std::vector<KeyPress>(const PointerEvent&)>& keysFor) {
    Session& s = session();
    if (s.scanPending || !s.buffer.empty() || s.held.empty()) {
        return false;
    }
    const PointerEvent event = std::get<PointerEvent>(s.held.front());
    s.held.pop_front();
    for (const KeyPress& key : keysFor(event)) {
        s.buffer.push_back(key);
        recordKey(key);
    }
    releaseHeldKeys();
    return true;
}

bool pointerWanted() {
    return session().pointerWanted;
}

void queuePointerEvent(const PointerEvent& event, std::vector<KeyPress>& typedBefore) {
    Session& s = session();
    if (!s.pointerWanted) {
        return;
    }
    acceptTypedKeys(typedBefore);
    typedBefore.clear();
    s.held.emplace_back(event);
}

bool pointerEventWaiting() {
    return session().pointerWanted && !session().held.empty();
}

} // namespace kajuta
