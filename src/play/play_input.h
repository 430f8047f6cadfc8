#pragma once
// What play reads from the program that runs it: the time and the keys. Play keeps no clock
// and reads no keyboard of its own, so that plays with inputs of their own (searches, tests)
// can run side by side. The game gives the session's clock and keyboard; a search gives a
// clock that only its play moves.

#include "platform/keyboard.h"

#include <cstdint>
#include <optional>

namespace kajuta {

class PlayInput {
  public:
    virtual ~PlayInput() = default;
    // Play waits `micros` of time: a step of a pull or of a shot, or the end of a pass.
    virtual void wait(std::uint64_t micros) = 0;
    // The play key typed, if one is waiting; takes it, never waits for one.
    virtual std::optional<KeyPress> typedKey() = 0;
};

// A clock that only play's waits move, and no keyboard: for plays that feed their keys
// themselves, pass by pass.
class OwnClockInput : public PlayInput {
  public:
    void wait(std::uint64_t micros) override { clock_ += micros; }
    std::optional<KeyPress> typedKey() override { return std::nullopt; }
    // The time waited so far, in microseconds.
    std::uint64_t micros() const { return clock_; }

  private:
    std::uint64_t clock_ = 0;
};

} // namespace kajuta
