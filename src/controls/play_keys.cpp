/*
 * Keeps one table for the whole program, the physical key of each play action, and translates
 * through it both ways. Bindings are to pass checkPlayKeyBindings before setPlayKeyBindings puts
 * them in force. From then on playKeyFor leads from the typed key to the action's key, and
 * physicalKeyOf leads back. Whether play is taking keys is a separate flag, which these
 * translations do not look at.
 */
#include "controls/play_keys.h"

#include "controls/keyscript.h"

namespace kajuta {

namespace {

// A key that no part of play acts on: an extended key without a scan code.
constexpr KeyPress DoesNothing{KeyCode::Extended, 0};

std::array<KeyPress, PlayActions.size()>& physicalKeys() {
    // Filled with the actions' own keys on the first call, so lookups work before any bindings are
    // set.
    static std::array<KeyPress, PlayActions.size()> keys = physicalPlayKeys({});
    return keys;
}

} // namespace

std::array<KeyPress, PlayActions.size()>
physicalPlayKeys(const std::vector<PlayKeyBinding>& bindings) {
    std::array<KeyPress, PlayActions.size()> keys{};
    for (std::size_t action = 0; action < PlayActions.size(); ++action) {
        keys[action] = PlayActions[action].key;
    }
    for (const PlayKeyBinding& binding : bindings) {
        // The action must be a valid index into PlayActions. Of two bindings for one action the
        // later wins.
        keys[binding.action] = binding.physical;
    }
    return keys;
}

std::optional<PlayKeyClash> checkPlayKeyBindings(const std::vector<PlayKeyBinding>& bindings) {
    for (const PlayKeyBinding& binding : bindings) {
        const auto refused = [&](const char* why) {
            return PlayKeyClash{binding.action, binding.action, why};
        };
        if (binding.physical == KeyPress{KeyCode::Esc, 0}) {
            return refused("Esc always leaves play and cannot be given to an action");
        }
        if (binding.physical == KeyPress{0, ScanCode::F1}) {
            return refused("F1 opens the key help in play and cannot be given to an action");
        }
        if (binding.physical == KeyPress{0, ScanCode::F12}) {
            return refused("F12 belongs to the window (screenshots) and never reaches the game");
        }
        if (binding.physical == DoesNothing) {
            return refused("code:0 alone is not a key");
        }
    }
    // Compares the keys of all actions, moved or not: undo put on 'h' clashes with hint, but
    // passes if hint moves to 'u' in the same list.
    const auto keys = physicalPlayKeys(bindings);
    for (std::size_t first = 0; first < keys.size(); ++first) {
        for (std::size_t second = first + 1; second < keys.size(); ++second) {
            if (keys[first] == keys[second]) {
                return PlayKeyClash{first, second,
                                    std::string(PlayActions[first].name) + " and " +
                                        std::string(PlayActions[second].name) +
                                        " are both on the key " + keyScriptWord(keys[first])};
            }
        }
    }
    return std::nullopt;
}

void setPlayKeyBindings(const std::vector<PlayKeyBinding>& bindings) {
    physicalKeys() = physicalPlayKeys(bindings);
}

namespace {
bool inUse = false;
} // namespace

// The old value is saved before the body overwrites it, so nested objects must end in reverse
// order, as scopes do.
PlayKeysInUse::PlayKeysInUse(bool now) : before_(inUse) {
    inUse = now;
}

PlayKeysInUse::~PlayKeysInUse() {
    inUse = before_;
}

bool playKeysInUse() {
    return inUse;
}

KeyPress physicalKeyOf(const KeyPress& actionKey) {
    for (std::size_t action = 0; action < PlayActions.size(); ++action) {
        if (PlayActions[action].key == actionKey) {
            return physicalKeys()[action];
        }
    }
    return actionKey;
}

KeyPress playKeyFor(const KeyPress& physical) {
    // Keys in use are looked up first, because an action's old key may now serve another action.
    // With undo moved to 'z', 'z' gives 'u', and 'u' does nothing unless some action has taken it.
    const auto& keys = physicalKeys();
    for (std::size_t action = 0; action < keys.size(); ++action) {
        if (keys[action] == physical) {
            return PlayActions[action].key;
        }
    }
    // An action's own key, left free when the action moved to another key.
    for (const PlayAction& action : PlayActions) {
        if (action.key == physical) {
            return DoesNothing;
        }
    }
    return physical;
}

} // namespace kajuta
