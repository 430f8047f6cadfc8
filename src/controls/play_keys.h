#pragma once
// The keys of play and the player's own choice of physical keys for them.
//
// Contract:
// - PlayActions lists every key that play acts on, except Esc (always the way out), by
//   the name the settings file gives it and the key play expects.
// - A binding puts an action on another physical key. setPlayKeyBindings takes bindings
//   that checkPlayKeyBindings accepted: while they hold, playKeyFor turns the physical key
//   of a bound action into that action's key, and turns an action's own key that no
//   action uses any more into a key that does nothing in play. Every other key passes
//   unchanged. Only play asks playKeyFor; menus, prompts, boxes and the editor read the
//   keys as typed.
// - Without bindings playKeyFor returns every key unchanged.

#include "platform/keyboard.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kajuta {

namespace PlayKey {
// The shot keys: only the lower-case letters fire.
constexpr std::uint8_t ShootLeft = 'a';
constexpr std::uint8_t ShootRight = 'd';
constexpr std::uint8_t ShootUp = 'w';
constexpr std::uint8_t ShootDown = 's';
// Takes back the last key that changed the cabin.
constexpr std::uint8_t Undo = 'u';
// Shows the next key of a solution from where play stands.
constexpr std::uint8_t Hint = 'h';
} // namespace PlayKey

struct PlayAction {
    std::string_view name;
    std::string_view meaning;
    KeyPress key;
};

inline constexpr std::array<PlayAction, 13> PlayActions = {{
    {"up", "walk up", {0, ScanCode::Up}},
    {"down", "walk down", {0, ScanCode::Down}},
    {"left", "walk left", {0, ScanCode::Left}},
    {"right", "walk right", {0, ScanCode::Right}},
    {"teleport", "jump to the next teleport", {KeyCode::Space, 0}},
    {"shot-left", "fire a shot to the left", {PlayKey::ShootLeft, 0}},
    {"shot-right", "fire a shot to the right", {PlayKey::ShootRight, 0}},
    {"shot-up", "fire a shot upwards", {PlayKey::ShootUp, 0}},
    {"shot-down", "fire a shot downwards", {PlayKey::ShootDown, 0}},
    {"save", "save the game", {0, ScanCode::F9}},
    {"give-up", "give up the cabin for a life", {KeyCode::Backspace, 0}},
    {"undo", "take back the last move", {PlayKey::Undo, 0}},
    {"hint", "show the next key of a solution", {PlayKey::Hint, 0}},
}};

struct PlayKeyBinding {
    std::size_t action = 0; // index into PlayActions
    KeyPress physical;
};

// The physical key of every action under `bindings` (the action's own key when unbound).
std::array<KeyPress, PlayActions.size()>
physicalPlayKeys(const std::vector<PlayKeyBinding>& bindings);

struct PlayKeyClash {
    std::size_t first = 0; // the actions at fault (the same one for a key that cannot be used)
    std::size_t second = 0;
    std::string message;
};

// Why `bindings` cannot hold (two actions on one key, Esc, F1 or F12 taken), or nothing.
std::optional<PlayKeyClash> checkPlayKeyBindings(const std::vector<PlayKeyBinding>& bindings);

void setPlayKeyBindings(const std::vector<PlayKeyBinding>& bindings);
KeyPress playKeyFor(const KeyPress& physical);
// The physical key that gives the action whose own key is `actionKey`, under the bindings
// set; `actionKey` itself for an action not moved and for a key of no action.
KeyPress physicalKeyOf(const KeyPress& actionKey);

// Whether play is taking its keys now, so that the gamepad types the physical key of each play
// action (physicalKeyOf) and follows the keys the player moved. A PlayKeysInUse says so, or
// not, for as long as it lives, and then gives back what held before; without one, play's
// keys are not in use (menus, prompts, boxes and the editor take the pad's own keys).
class PlayKeysInUse {
  public:
    explicit PlayKeysInUse(bool inUse);
    ~PlayKeysInUse();
    PlayKeysInUse(const PlayKeysInUse&) = delete;
    PlayKeysInUse& operator=(const PlayKeysInUse&) = delete;

  private:
    bool before_;
};
bool playKeysInUse();

} // namespace kajuta
