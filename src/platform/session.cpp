// The running session: virtual clock, key buffer, scripted and recorded keys.
#include "platform/session.h"

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "screen/graphics_state.h"
#include "screen/vga256.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <variant>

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
    std::string recordPath;
    std::string recordFault; // why the record file stopped being written; empty while it is
    std::function<std::string(const ScriptKey&)> recordLine;
    std::function<void(std::uint64_t)> clockObserver;
    // From the first mouse event not yet taken on: the mouse events and the keys typed
    // after it, in the order they came, so that no key overtakes a mouse action before it.
    std::deque<std::variant<PointerEvent, KeyPress>> held;
    bool pointerWanted = false;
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

void acceptTypedKeys(const std::vector<KeyPress>& typed) {
    for (const KeyPress& key : typed) {
        acceptTypedKey(key);
    }
}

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

bool somethingToRead(bool orPointer) {
    const Session& s = session();
    return !s.buffer.empty() || (orPointer && !s.held.empty());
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

void startSession(const SessionOptions& options) {
    Session& s = session();
    s.headless = options.headless;
    s.script = options.script;
    s.nextScripted = 0;
    s.scripted = options.hasScript;
    s.lingerMicros = options.lingerMs * 1000;
    s.recordPath = options.recordPath;
    s.recordFault.clear();
    if (!options.recordPath.empty()) {
        s.record = std::fopen(options.recordPath.c_str(), "we");
        s.recordLine = options.recordLine;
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

namespace {

// The run's exit code once the session has ended: a record file that could not be written
// turns a clean end into ExitOutputFailed.
int endSessionWith(int code) {
    endSession();
    const Session& s = session();
    if (s.recordFault.empty()) {
        return code;
    }
    std::fprintf(stderr, "kajuta: %s: cannot write the record file: %s\n", s.recordPath.c_str(),
                 s.recordFault.c_str());
    return code == 0 ? ExitOutputFailed : code;
}

} // namespace

int runInSession(const SessionOptions& options, const std::function<int()>& program,
                 const std::function<void()>& atEnd) {
    try {
        startSession(options);
        const int code = program();
        atEnd();
        return endSessionWith(code);
    } catch (const RunFinished&) {
        atEnd();
        return endSessionWith(0);
    } catch (const RuntimeError& error) {
        atEnd();
        reportFatalError(error.what());
        return endSessionWith(ExitRuntimeError);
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
        if (std::fclose(s.record) != 0 && s.recordFault.empty()) {
            s.recordFault = std::strerror(errno);
        }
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

void announceToPlayer(const std::string& text) {
    Session& s = session();
    if (s.backend) {
        s.backend->announce(text, s.clock);
    }
}

void resetPlatform() {
    endSession();
    Session& s = session();
    s = Session{};
    resetRandom();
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

void typeKeys(const std::vector<KeyPress>& keys) {
    for (const KeyPress& key : keys) {
        session().buffer.push_back(key);
    }
}

} // namespace kajuta
