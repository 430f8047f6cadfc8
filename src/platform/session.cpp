// The running session: virtual clock, key buffer, scripted and recorded keys.
#include "platform/session.h"

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/graphics_state.h"
#include "platform/keyboard.h"
#include "platform/play_keys.h"
#include "platform/random.h"
#include "platform/vga256.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <string>

namespace kajuta {

std::unique_ptr<Backend> makeWindowBackend(const SessionOptions& options);

namespace {

constexpr std::size_t KeyBufferCapacity = 15;

struct Session {
    std::uint64_t clock = 0;
    std::deque<KeyPress> buffer;
    bool scanPending = false;
    std::uint8_t pendingScan = 0;
    std::vector<ScriptKey> script;
    std::size_t nextScripted = 0;
    bool scripted = false;
    std::uint64_t lingerMicros = 2000000;
    bool headless = true;
    std::unique_ptr<Backend> backend;
    std::FILE* record = nullptr;
    std::function<void(std::uint64_t)> clockObserver;
};

Session& session() {
    static Session s;
    return s;
}

bool scriptRemaining() {
    const Session& s = session();
    return s.nextScripted < s.script.size();
}

void recordKey(const KeyPress& key) {
    Session& s = session();
    if (s.record == nullptr) {
        return;
    }
    std::fprintf(s.record, "%s\n", keyScriptLine(ScriptKey{s.clock, key}).c_str());
    std::fflush(s.record);
}

// A key typed on the keyboard: dropped when the buffer is full, as on the PC.
void acceptTypedKeys(const std::vector<KeyPress>& typed) {
    Session& s = session();
    for (const KeyPress& key : typed) {
        if (scriptRemaining() && s.scripted) {
            continue; // the replay owns the keyboard until its script ends
        }
        if (s.buffer.size() >= KeyBufferCapacity) {
            continue;
        }
        s.buffer.push_back(key);
        recordKey(key);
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

std::uint64_t lastScriptedTime() {
    const Session& s = session();
    return s.script.empty() ? 0 : s.script.back().timeMicros;
}

void endHeadlessRunWhenLingerIsOver() {
    const Session& s = session();
    if (!s.headless || !s.scripted || scriptRemaining()) {
        return;
    }
    if (s.clock >= lastScriptedTime() + s.lingerMicros) {
        throw RunFinished();
    }
}

void tellClockObserver() {
    const Session& s = session();
    if (s.clockObserver) {
        s.clockObserver(s.clock);
    }
}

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

void waitForAKey() {
    Session& s = session();
    while (s.buffer.empty()) {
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

} // namespace

void advanceClock(std::uint64_t micros) {
    session().clock += micros;
    clockMoved();
}

void delayMs(unsigned milliseconds) {
    advanceClock(static_cast<std::uint64_t>(milliseconds) * 1000);
}

std::uint64_t clockMicros() {
    return session().clock;
}

bool keyPressed() {
    const Session& s = session();
    return s.scanPending || !s.buffer.empty();
}

std::uint8_t readKey() {
    Session& s = session();
    if (s.scanPending) {
        s.scanPending = false;
        return s.pendingScan;
    }
    waitForAKey();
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

void startSession(const SessionOptions& options) {
    Session& s = session();
    s.headless = options.headless;
    s.script = options.script;
    s.nextScripted = 0;
    s.scripted = options.hasScript;
    s.lingerMicros = options.lingerMs * 1000;
    if (!options.recordPath.empty()) {
        s.record = std::fopen(options.recordPath.c_str(), "w");
        if (s.record == nullptr) {
            runtimeError(ErrorCode::AccessDenied,
                         "cannot create the record file " + options.recordPath);
        }
    }
    if (!options.headless) {
        s.backend = makeWindowBackend(options);
    }
    deliverScriptedKeys();
}

int runInSession(const SessionOptions& options, const std::function<int()>& program,
                 const std::function<void()>& atEnd) {
    try {
        startSession(options);
        const int code = program();
        atEnd();
        endSession();
        return code;
    } catch (const RunFinished&) {
        atEnd();
        endSession();
        return 0;
    } catch (const RuntimeError& error) {
        atEnd();
        reportFatalError(error.what());
        endSession();
        return ExitRuntimeError;
    } catch (const std::bad_alloc&) {
        reportFatalError("Runtime error " + std::to_string(ErrorCode::HeapExhausted) +
                         "\nout of memory");
        endSession();
        return ExitRuntimeError;
    }
}

void endSession() {
    Session& s = session();
    if (s.record != nullptr) {
        std::fclose(s.record);
        s.record = nullptr;
    }
    s.backend.reset();
}

void reportFatalError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (session().backend) {
        session().backend->showFatalError(text);
    }
}

void resetPlatform() {
    endSession();
    Session& s = session();
    s = Session{};
    resetRandom();
    setPlayKeyBindings({});
    setVideoMode(3);
    detail::graphicsState() = detail::GraphicsState{};
}

void setScriptedKeys(const std::vector<ScriptKey>& keys, std::uint64_t lingerMs) {
    Session& s = session();
    s.script = keys;
    s.nextScripted = 0;
    s.scripted = true;
    s.lingerMicros = lingerMs * 1000;
    deliverScriptedKeys();
}

void setClockObserver(std::function<void(std::uint64_t)> observer) {
    session().clockObserver = std::move(observer);
}

bool storeWrittenFiles(std::string& reason) {
    Session& s = session();
    return !s.backend || s.backend->storeWrittenFiles(reason);
}

void typeKeys(const std::vector<KeyPress>& keys) {
    for (const KeyPress& key : keys) {
        session().buffer.push_back(key);
    }
}

} // namespace kajuta
