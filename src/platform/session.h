#pragma once
// How a run of the program meets the outside world: the window or headless back end,
// the key script it replays, the file it records keys to, and the screenshot it leaves.
//
// Contract:
// - startSession sets up the chosen back end; until it is called the platform runs as a
//   headless session without keys (what unit tests use). resetPlatform puts the clock,
//   the key buffer, the script, the random generator and the screens back to program start.
// - Headless: no window and no SDL video; the clock never waits. A blocking read with no
//   scripted key left ends the run; so does the clock passing the last scripted key's time
//   plus `lingerMs`.
// - Window: the clock runs in batches of one display frame (a few frames once the screen
//   has stayed the same): whenever the clock gets ahead of real time, what was drawn is
//   presented and the program sleeps until the next frame, or until a key arrives once
//   real time has reached the clock. It presents before every wait for a key, and never
//   when nothing on the screen changed. A replay hands over to the keyboard when its script
//   ends. Closing the window ends the run.
// - Every key that enters the key buffer is written to the record file, if any, stamped
//   with the virtual time at which it became visible, line by line as the keys come (so the
//   file holds the keys up to a crash). When a line cannot be written the recording stops,
//   and the run ends with ExitOutputFailed and the reason on stderr.

#include "platform/gamepad.h"
#include "platform/keyboard.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kajuta {

struct SessionOptions {
    bool headless = true;
    std::vector<ScriptKey> script;
    bool hasScript = false;
    std::string recordPath;
    // How a recorded key is written: its line of the record file, without the newline.
    // Needed with a record path.
    std::function<std::string(const ScriptKey&)> recordLine;
    double speed = 1.0;
    std::uint64_t lingerMs = 2000;
    bool fullscreen = false;
    int scale = 0; // 0: the largest whole scale that fits the desktop
    bool gamepad = true;
    // What each control of the gamepad types; without it the gamepad types nothing.
    GamepadKeyTable gamepadKeys;
};

constexpr int ExitRuntimeError = 1;
constexpr int ExitScriptRefused = 2;
// A file that the command line asked for (the --screenshot, the --record file) could not
// be written, in a run that otherwise ended well.
constexpr int ExitOutputFailed = 3;

void startSession(const SessionOptions& options);
// Starts the session, runs `program` and ends the session. Returns the exit code: the
// program's own; 0 when the run finished (window closed, script done); ExitRuntimeError
// after a run-time error or running out of memory, which are reported (reportFatalError);
// ExitOutputFailed instead of 0 when the record file could not be written.
// `atEnd` runs before the session ends, but for running out of memory.
int runInSession(const SessionOptions& options, const std::function<int()>& program,
                 const std::function<void()>& atEnd);
void endSession();
// A fault that ends the program: `text` goes to stderr and, in the window (before it
// closes), into a message box that the player closes; headless, stderr only.
void reportFatalError(const std::string& text);
void resetPlatform();
// Says `text` to the player outside the game's screen, which it never touches: in the window
// its title reads "Kajuta — " and the text for AnnounceMicros of the clock; in the page the
// status line below the game shows it; headless it goes nowhere.
constexpr std::uint64_t AnnounceMicros = 4000000;
void announceToPlayer(const std::string& text);

// For tests: replace the scripted keys of the running session.
void setScriptedKeys(const std::vector<ScriptKey>& keys, std::uint64_t lingerMs = 2000);
// For tests: `observer` is called with the clock's new value every time the clock moves,
// before the keys due by then are delivered; an empty function stops the calls.
// resetPlatform removes it.
void setClockObserver(std::function<void(std::uint64_t)> observer);
// For tests: put keys straight into the key buffer, as if typed now.
void typeKeys(const std::vector<KeyPress>& keys);

} // namespace kajuta
