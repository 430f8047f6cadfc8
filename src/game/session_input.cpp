#include "game/session_input.h"

#include "platform/clock.h"
#include "platform/play_keys.h"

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
