#pragma once
// Play's input in the game and the editor's test play: the session's clock and keyboard,
// with the keys of play the player moved in the settings.

#include "play/play_input.h"

namespace kajuta {

// While play waits or takes its key here, play's keys are in use: the gamepad types them
// where the player moved them (its prompt, boxes and help read keys of their own, outside).
class SessionPlayInput : public PlayInput {
  public:
    void wait(std::uint64_t micros) override;
    std::optional<KeyPress> typedKey() override;
};

} // namespace kajuta
