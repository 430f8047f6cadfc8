// The running session: its back end, its start and its end.
#include "platform/session.h"

#include "platform/backend.h"
#include "platform/failure.h"
#include "platform/random.h"
#include "platform/session_state.h"
#include "screen/graphics_state.h"
#include "screen/vga256.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

namespace kajuta {

// Runs a program inside one session and turns the way it ends into an exit code. One shared
// Session object holds the state: startSession fills it, endSession closes its record file and
// back end, and resetPlatform replaces it whole. runInSession ties these together, reporting a
// fault while the back end still exists and ending the session afterwards. Without a back end, the
// calls meant for it do nothing or report success.
std::unique_ptr<Backend> makeWindowBackend(const SessionOptions& options);

namespace detail {

Session& session() {
    static Session s;
    return s;
}

} // namespace detail

using namespace detail;

namespace {

// The run's exit code once the session has ended: a record file that could not be written
// turns a clean end into ExitOutputFailed.
int endSessionWith(int code) {
    // Ending comes first because closing the record file can itself set recordFault, which is read
    // next.
    endSession();
    const Session& s = session();
    if (s.recordFault.empty()) {
        return code;
    }
    std::fprintf(stderr, "kajuta: %s: cannot write the record file: %s\n", s.recordPath.c_str(),
                 s.recordFault.c_str());
    // A failed record file turns 0 into 3, but a run that already ended with 1 keeps its 1.
    return code == 0 ? ExitOutputFailed : code;
}

} // namespace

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
        s.recordLine = options.recordLine;
        s.record = std::fopen(options.recordPath.c_str(), "we");
        if (s.record == nullptr) {
            runtimeError(ErrorCode::AccessDenied,
                         "cannot create the record file " + options.recordPath);
        }
    }
    if (!options.headless) {
        s.backend = makeWindowBackend(options);
    }
    // Comes last, so that keys already due find the record file open and the back end in place.
    deliverScriptedKeys();
}

int runInSession(const SessionOptions& options, const std::function<int()>& program,
                 const std::function<void()>& atEnd) {
    try {
        // Inside the try, so that a failure to start is reported like one in the program; if the
        // window never opened, backend is still null and the report goes to stderr only.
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

// May be called again after the session has ended: the record pointer is cleared and the back end
// reset, so a second call finds nothing to close.
void endSession() {
    Session& s = session();
    if (s.record != nullptr) {
        // fclose writes out what is still buffered, so a full disk may show only here; an earlier
        // fault keeps its own reason.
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
    // Must precede the assignment below, which would overwrite the record pointer without closing
    // the file.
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

void typeKeys(const std::vector<KeyPress>& keys) {
    for (const KeyPress& key : keys) {
        // Goes past enterBuffer, so neither KeyBufferCapacity nor the record file is consulted
        // here.
        session().buffer.push_back(key);
    }
}

} // namespace kajuta
