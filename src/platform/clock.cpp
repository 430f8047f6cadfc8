// The virtual clock of the running session (clock.h).
#include "platform/clock.h"

#include "platform/failure.h"
#include "platform/session_state.h"

#include <vector>

namespace kajuta {

using namespace detail;

namespace {

// 0 for an empty script, so the linger time then counts from the clock's start.
std::uint64_t lastScriptedTime() {
    const Session& s = session();
    return s.script.empty() ? 0 : s.script.back().timeMicros;
}

// With the last key at 2000 and a linger of 500, the run ends at the first advance reaching 2500.
void endHeadlessRunWhenLingerIsOver() {
    const Session& s = session();
    if (!s.headless || !s.scripted || scriptRemaining()) {
        return;
    }
    if (s.clock >= lastScriptedTime() + s.lingerMicros) {
        throw RunFinished();
    }
}

// The end check comes last: it may throw, and it must see the script after the keys now due have
// left it.
void clockMoved() {
    Session& s = session();
    tellClockObserver();
    if (s.backend) {
        std::vector<KeyPress> typed;
        s.backend->clockAdvanced(s.clock, typed);
        acceptTypedKeys(typed);
    }
    deliverScriptedKeys();
    endHeadlessRunWhenLingerIsOver();
}

} // namespace

namespace detail {

void tellClockObserver() {
    const Session& s = session();
    if (s.clockObserver) {
        s.clockObserver(s.clock);
    }
}

} // namespace detail

void advanceClock(std::uint64_t micros) {
    session().clock += micros;
    clockMoved();
}

void delayMs(unsigned milliseconds) {
    // Widened before multiplying, so a long delay cannot wrap in 32 bits.
    advanceClock(static_cast<std::uint64_t>(milliseconds) * 1000);
}

std::uint64_t clockMicros() {
    return session().clock;
}

} // namespace kajuta
