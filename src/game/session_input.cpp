/*
 * Advances the session's clock for play and takes at most one key per call, returning at once when
 * none is waiting.
 */
#include "game/session_input.h"

#include "controls/play_keys.h"
#include "platform/clock.h"

namespace kajuta {

void SessionPlayInput::wait(std::uint64_t micros) {
    const PlayKeysInUse inPlay(true);
    advanceClock(micros);
}

std::optional<KeyPress> SessionPlayInput::typedKey() {
    const PlayKeysInUse inPlay(true);
    if (!keyPressed()) {
        return std::nullopt;
    }
    return playKeyFor(readKeyPress());
}

} // namespace kajuta
