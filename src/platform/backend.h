#pragma once
// What a back end provides to the platform: real time, live keys and presenting the screen.
// Only the platform layer sees this interface.

#include "platform/keyboard.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kajuta {

class Backend {
  public:
    virtual ~Backend() = default;
    // The clock moved on to `nowMicros`: catch up with real time (sleeping as needed) and
    // collect the keys typed meanwhile.
    virtual void clockAdvanced(std::uint64_t nowMicros, std::vector<KeyPress>& typed) = 0;
    // Block until a key is typed; returns the clock value at which it arrived (never less
    // than `nowMicros`). A back end without a keyboard ends the run instead.
    virtual std::uint64_t waitForKeys(std::uint64_t nowMicros, std::vector<KeyPress>& typed) = 0;
    // Show the screen now.
    virtual void present() = 0;
    virtual bool hasKeyboard() const = 0;
    // A fault ends the program with `text` (already on stderr): a back end with a display
    // shows it to the player too, and returns once it has been seen. By default: nothing.
    virtual void showFatalError(const std::string& text) { static_cast<void>(text); }
    // A file was written whole: a back end whose files live in memory stores them for good
    // before this returns. False, with a reason, when they could not be stored.
    virtual bool storeWrittenFiles(std::string& /*reason*/) { return true; }
    // A prompt began (true) or ended reading text (TextEntry). By default: nothing.
    virtual void textEntry(bool /*reading*/) {}
    // Says `text` to the player outside the game's screen (announceToPlayer, session.h), at
    // clock `nowMicros`. By default: nothing.
    virtual void announce(const std::string& text, std::uint64_t nowMicros) {
        static_cast<void>(text);
        static_cast<void>(nowMicros);
    }
};

// Called by the file layer after each whole write; asks the running back end, if any.
bool storeWrittenFiles(std::string& reason);

} // namespace kajuta
