#include "game/watching.h"

#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "platform/clock.h"
#include "play/play_input.h"
#include "play/play_loop.h"
#include "play/undo.h"

#include <algorithm>

namespace kajuta {

namespace {

constexpr std::uint32_t PassesAfterTheLastKey = 4000; // 2 s of passes

// The game's screen, without what only a game does: the panel, saving, the key help and
// the hint stay out of a watched play.
class WatchView final : public ScreenPlayView {
  public:
    void statusChanged(const PlayState&) override {}
    void boardWiped() override {}
    void saveRequested(const Cabin&) override {}
    void keyHelpRequested() override {}
    void hintRequested(const PlayState&) override {}
    bool undoAllowed() const override { return true; }
};

// The session's clock, run `speed` times as fast: each wait moves it by a part of the time.
// It also counts the play's own time, whole.
class WatchInput final : public PlayInput {
  public:
    explicit WatchInput(const int& speed) : speed_(speed) {}
    void wait(std::uint64_t micros) override {
        played_ += micros;
        owed_ += micros;
        const std::uint64_t step = owed_ / static_cast<std::uint64_t>(speed_);
        owed_ -= step * static_cast<std::uint64_t>(speed_);
        advanceClock(step);
    }
    std::optional<KeyPress> typedKey() override { return std::nullopt; }
    std::uint64_t played() const { return played_; }

  private:
    const int& speed_;
    std::uint64_t owed_ = 0;
    std::uint64_t played_ = 0;
};

// One key of a watch: due in a pass of the play (pass above 0) or at a time of it.
struct WatchedKey {
    std::uint32_t pass = 0;
    std::uint64_t micros = 0;
    KeyPress key;
};

// A key typed while watching: true when it stops the watching.
bool actOnWatchKey(int& speed) {
    const KeyPress key = readKeyPress();
    if (key == KeyPress{'+', 0}) {
        speed = std::min(speed * 2, FastestWatch);
        return false;
    }
    if (key == KeyPress{'-', 0}) {
        speed = std::max(speed / 2, 1);
        return false;
    }
    return true;
}

void watch(const Cabin& cabin, const std::vector<WatchedKey>& keys) {
    WatchView view;
    int speed = 1;
    WatchInput input(speed);
    clearPlayArea();
    PlayState state = setUpPlay(cabin, false, view, input);
    UndoHistory history;
    state.undo = &history;
    std::size_t next = 0;
    std::uint32_t passesLeftAfterKeys = PassesAfterTheLastKey;
    for (std::uint32_t pass = 1; !state.done && passesLeftAfterKeys > 0; ++pass) {
        beginPass(state);
        std::optional<KeyPress> key;
        if (next < keys.size()) {
            const WatchedKey& due = keys[next];
            if (due.pass > 0 ? due.pass <= pass : due.micros <= input.played()) {
                key = due.key;
                ++next;
            }
        } else {
            --passesLeftAfterKeys;
        }
        endPass(state, key);
        if (keyPressed() && actOnWatchKey(speed)) {
            break;
        }
    }
    clearPlayArea();
}

} // namespace

void watchSolution(const Cabin& cabin, const std::vector<PlayedKey>& keys) {
    std::vector<WatchedKey> watched;
    watched.reserve(keys.size());
    for (const PlayedKey& key : keys) {
        watched.push_back({key.pass, 0, key.key});
    }
    watch(cabin, watched);
}

void watchSolution(const Cabin& cabin, const std::vector<ScriptKey>& keys) {
    std::vector<WatchedKey> watched;
    watched.reserve(keys.size());
    for (const ScriptKey& key : keys) {
        watched.push_back({0, key.timeMicros, key.key});
    }
    watch(cabin, watched);
}

} // namespace kajuta
