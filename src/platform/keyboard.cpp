// The key buffer of the running session: typed, scripted and recorded keys (keyboard.h).
#include "platform/keyboard.h"

#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/session_state.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kajuta {

using namespace detail;

namespace {

void acceptTypedKey(const KeyPress& key) {
    Session& s = session();
    if (scriptRemaining() && s.scripted) {
        return; // the replay owns the keyboard until its script ends
    }
    if (!s.held.empty()) {
        s.held.emplace_back(key); // behind a mouse action
        return;
    }
    enterBuffer(key);
}

bool somethingToRead(bool orPointer) {
    const Session& s = session();
    return !s.buffer.empty() || (orPointer && !s.held.empty());
}

} // namespace

namespace detail {

bool scriptRemaining() {
    const Session& s = session();
    return s.nextScripted < s.script.size();
}

void recordKey(const KeyPress& key) {
    Session& s = session();
    if (s.record == nullptr || !s.recordLine) {
        return;
    }
    const std::string line = s.recordLine(ScriptKey{s.clock, key}) + "\n";
    if (std::fputs(line.c_str(), s.record) < 0 || std::fflush(s.record) != 0) {
        s.recordFault = std::strerror(errno);
        std::fclose(s.record);
        s.record = nullptr;
    }
}

// A key typed on the keyboard: dropped when the buffer is full, as on the PC.
void enterBuffer(const KeyPress& key) {
    Session& s = session();
    if (s.buffer.size() >= KeyBufferCapacity) {
        return;
    }
    s.buffer.push_back(key);
    recordKey(key);
}

void acceptTypedKeys(const std::vector<KeyPress>& typed) {
    for (const KeyPress& key : typed) {
        acceptTypedKey(key);
    }
}

// Scripted keys whose time has come enter the buffer while it has room.
void deliverScriptedKeys() {
    Session& s = session();
    while (scriptRemaining() && s.script[s.nextScripted].timeMicros <= s.clock &&
           s.buffer.size() < KeyBufferCapacity) {
        s.buffer.push_back(s.script[s.nextScripted].key);
        recordKey(s.script[s.nextScripted].key);
        ++s.nextScripted;
    }
}

// Waits for a key, or also for a mouse event: only then are mouse events taken.
void waitForInput(bool orPointer) {
    Session& s = session();
    struct PointerWanted {
        explicit PointerWanted(bool wanted) { session().pointerWanted = wanted; }
        ~PointerWanted() { session().pointerWanted = false; }
    } wanted(orPointer);
    if (!orPointer && s.buffer.empty()) {
        dropHeldPointerEvents();
    }
    while (!somethingToRead(orPointer)) {
        if (scriptRemaining()) {
            const std::uint64_t due = s.script[s.nextScripted].timeMicros;
            if (due > s.clock) {
                advanceClock(due - s.clock);
                continue;
            }
            deliverScriptedKeys();
            continue;
        }
        if (!s.backend || !s.backend->hasKeyboard()) {
            throw RunFinished();
        }
        std::vector<KeyPress> typed;
        s.clock = s.backend->waitForKeys(s.clock, typed);
        tellClockObserver();
        acceptTypedKeys(typed);
    }
}

} // namespace detail

bool keyPressed() {
    const Session& s = session();
    if (!s.scanPending && s.buffer.empty() && !s.held.empty()) {
        dropHeldPointerEvents();
    }
    return s.scanPending || !s.buffer.empty();
}

std::uint8_t readKey() {
    Session& s = session();
    if (s.scanPending) {
        s.scanPending = false;
        return s.pendingScan;
    }
    waitForInput(false);
    const KeyPress key = s.buffer.front();
    s.buffer.pop_front();
    if (key.code == KeyCode::Extended) {
        s.scanPending = true;
        s.pendingScan = key.scan;
    }
    return key.code;
}

KeyPress readKeyPress() {
    KeyPress key;
    key.code = readKey();
    if (key.code == KeyCode::Extended) {
        key.scan = readKey();
    }
    return key;
}

TextEntry::TextEntry() {
    if (session().backend) {
        session().backend->textEntry(true);
    }
}

TextEntry::~TextEntry() {
    if (session().backend) {
        session().backend->textEntry(false);
    }
}

} // namespace kajuta
