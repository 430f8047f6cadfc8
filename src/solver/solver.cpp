#include "solver/solver.h"

#include "controls/play_keys.h"
#include "play/play_loop.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <queue>
#include <stdexcept>

namespace kajuta {

namespace {

// A key handled in pass 16 comes right after the tick of that pass: its shots wait the
// longest for the next one.
constexpr std::uint16_t PassBeforeTick = 15;
constexpr int MostSettlePasses = 1000000;
constexpr std::uint32_t NoParent = 0xFFFFFFFF;
constexpr std::uint64_t MostReserved = 4000000; // states reserved for before the search

// Tiles that nothing in play ever changes: they cannot be pushed, nothing is pushed onto
// them, and blasts spare them.
bool fixedTile(TileCode tile) {
    return tile == Wall || tile == Teleport || tile == Exit || tile == Source ||
           (tile >= AttractorRight && tile <= AttractorDown);
}

// Packs a state into few bytes: only the cells that can change, four bits each when the
// cabin uses at most 16 values there, then the player's cell and the vials collected.
class StateCodec {
  public:
    explicit StateCodec(const CabinGrid& setUp) : setUp_(setUp) {
        codeOf_.fill(NoCode);
        cellAt_.fill(NoCell);
        addValue(Empty);
        for (int i = 0; i < GridBytes; ++i) {
            const TileCode tile = setUp.bytes[static_cast<std::size_t>(i)];
            if (!fixedTile(tile)) {
                cellAt_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(cells_.size());
                cells_.push_back(static_cast<std::uint16_t>(i));
                addValue(tile);
            }
        }
        nibbles_ = values_.size() <= 16;
        gridBytes_ = nibbles_ ? (cells_.size() + 1) / 2 : cells_.size();
    }

    std::size_t stateBytes() const { return gridBytes_ + 3; }

    void encode(const CabinGrid& grid, const PlayState& play, std::uint8_t* out) const {
        std::fill(out, out + gridBytes_, 0);
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            putCode(i, grid.bytes[cells_[i]], out);
        }
        putPlayer(play, out);
    }

    // As encode, from the packed state `fromPacked` of the grid `from`: only the cells in
    // which `grid` differs are packed again. A play changes few cells.
    void encodeChanges(const CabinGrid& from, const std::uint8_t* fromPacked, const CabinGrid& grid,
                       const PlayState& play, std::uint8_t* out) const {
        std::copy(fromPacked, fromPacked + gridBytes_, out);
        constexpr std::size_t Word = sizeof(std::uint64_t);
        constexpr std::size_t WholeWords = GridBytes / Word;
        for (std::size_t word = 0; word < WholeWords; ++word) {
            std::uint64_t before;
            std::uint64_t after;
            std::memcpy(&before, from.bytes.data() + word * Word, Word);
            std::memcpy(&after, grid.bytes.data() + word * Word, Word);
            if (before != after) {
                repackChanged(from, grid, word * Word, (word + 1) * Word, out);
            }
        }
        repackChanged(from, grid, WholeWords * Word, GridBytes, out);
        putPlayer(play, out);
    }

    // Puts a state into the play grid, the player's cell and the vials collected of `play`.
    void decode(const std::uint8_t* in, PlayState& play) const {
        CabinGrid& grid = play.playGrid.cells;
        grid = setUp_;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const std::uint8_t code =
                nibbles_ ? static_cast<std::uint8_t>((in[i / 2] >> ((i % 2) * 4)) & 0x0F) : in[i];
            grid.bytes[cells_[i]] = values_[code];
        }
        play.playerX = in[gridBytes_];
        play.playerY = in[gridBytes_ + 1];
        play.vialsCollected = in[gridBytes_ + 2];
    }

  private:
    static constexpr std::uint8_t NoCode = 0xFF;
    static constexpr std::uint16_t NoCell = 0xFFFF;

    void putCode(std::size_t cell, TileCode tile, std::uint8_t* out) const {
        const std::uint8_t code = codeOf_[tile];
        if (code == NoCode) {
            throw std::logic_error("a tile value appeared that the cabin did not hold");
        }
        if (nibbles_) {
            out[cell / 2] = static_cast<std::uint8_t>(out[cell / 2] | (code << ((cell % 2) * 4)));
        } else {
            out[cell] = code;
        }
    }

    // Packs the tile of grid byte `offset` over what the packed state held there.
    void repack(std::size_t offset, TileCode tile, std::uint8_t* out) const {
        const std::uint16_t cell = cellAt_[offset];
        if (cell == NoCell) {
            throw std::logic_error("a tile that nothing in play changes was changed");
        }
        if (nibbles_) {
            const int shift = (cell % 2) * 4;
            out[cell / 2] = static_cast<std::uint8_t>(out[cell / 2] & ~(0x0F << shift));
        }
        putCode(cell, tile, out);
    }

    void repackChanged(const CabinGrid& from, const CabinGrid& grid, std::size_t begin,
                       std::size_t end, std::uint8_t* out) const {
        for (std::size_t offset = begin; offset < end; ++offset) {
            if (from.bytes[offset] != grid.bytes[offset]) {
                repack(offset, grid.bytes[offset], out);
            }
        }
    }

    void putPlayer(const PlayState& play, std::uint8_t* out) const {
        out[gridBytes_] = play.playerX;
        out[gridBytes_ + 1] = play.playerY;
        out[gridBytes_ + 2] = play.vialsCollected;
    }

    void addValue(TileCode tile) {
        if (codeOf_[tile] != NoCode) {
            return;
        }
        codeOf_[tile] = static_cast<std::uint8_t>(values_.size());
        values_.push_back(tile);
    }

    CabinGrid setUp_;
    std::vector<std::uint16_t> cells_;
    std::array<std::uint16_t, GridBytes> cellAt_{}; // grid byte -> index in cells_
    std::array<std::uint8_t, 256> codeOf_{};
    std::vector<TileCode> values_;
    bool nibbles_ = true;
    std::size_t gridBytes_ = 0;
};

// Every state found, packed one after the other, with an open-addressing index over them.
class StateStore {
  public:
    // Room is reserved for `expected` states up front, so that the arena is not copied as it
    // grows (the pages are only touched as states come).
    StateStore(std::size_t width, std::size_t expected) : width_(width) {
        slots_.assign(1024, Empty);
        arena_.reserve(expected * width);
        hashes_.reserve(expected);
    }

    std::size_t size() const { return hashes_.size(); }
    const std::uint8_t* at(std::uint32_t index) const { return arena_.data() + index * width_; }

    // The index of the state, and whether it is new.
    std::pair<std::uint32_t, bool> insert(const std::uint8_t* state) {
        if ((size() + 1) * 2 > slots_.size()) {
            grow();
        }
        const std::uint64_t hash = hashOf(state);
        std::size_t slot = hash & (slots_.size() - 1);
        while (slots_[slot] != Empty) {
            const std::uint32_t index = slots_[slot];
            if (hashes_[index] == hash && std::equal(state, state + width_, at(index))) {
                return {index, false};
            }
            slot = (slot + 1) & (slots_.size() - 1);
        }
        const auto index = static_cast<std::uint32_t>(size());
        slots_[slot] = index;
        hashes_.push_back(hash);
        arena_.insert(arena_.end(), state, state + width_);
        return {index, true};
    }

  private:
    static constexpr std::uint32_t Empty = 0xFFFFFFFF;

    // Eight bytes at a time, each word mixed in by a multiply and a rotation.
    std::uint64_t hashOf(const std::uint8_t* state) const {
        constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
        std::uint64_t hash = width_;
        std::size_t i = 0;
        for (; i + 8 <= width_; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, state + i, 8);
            hash = std::rotl((hash ^ word) * Multiplier, 29);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, state + i, width_ - i);
        hash = (hash ^ tail) * Multiplier;
        return hash ^ (hash >> 32);
    }

    void grow() {
        slots_.assign(slots_.size() * 2, Empty);
        for (std::uint32_t index = 0; index < size(); ++index) {
            std::size_t slot = hashes_[index] & (slots_.size() - 1);
            while (slots_[slot] != Empty) {
                slot = (slot + 1) & (slots_.size() - 1);
            }
            slots_[slot] = index;
        }
    }

    std::size_t width_;
    std::vector<std::uint8_t> arena_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> slots_;
};

bool shotsOrBlastsPending(const PlayState& play) {
    if (!play.pendingBlasts.empty()) {
        return true;
    }
    for (const ShotSlot& slot : play.shotSlots) {
        if (slot.active) {
            return true;
        }
    }
    return false;
}

enum class KeyEffect { Settled, Solved, Ended };

// Runs passes without a key until nothing flies, nothing is pending and no pull moved the
// player in the last pass.
KeyEffect settle(PlayState& play, bool skipIdle) {
    for (int pass = 0; pass < MostSettlePasses; ++pass) {
        if (skipIdle) {
            skipIdlePasses(play);
        }
        const bool busy = shotsOrBlastsPending(play);
        const std::uint8_t x = play.playerX;
        const std::uint8_t y = play.playerY;
        runPass(play, std::nullopt);
        if (play.done) {
            return playResult(play) == PlayResult::Solved ? KeyEffect::Solved : KeyEffect::Ended;
        }
        if (!busy && x == play.playerX && y == play.playerY) {
            return KeyEffect::Settled;
        }
    }
    throw std::logic_error("the play did not settle");
}

KeyEffect playKey(PlayState& play, const KeyPress& key, bool skipIdle) {
    runPass(play, key);
    if (play.done) {
        return playResult(play) == PlayResult::Solved ? KeyEffect::Solved : KeyEffect::Ended;
    }
    return settle(play, skipIdle);
}

struct Node {
    std::uint32_t parent = NoParent;
    std::uint8_t keyIndex = 0;
    std::uint32_t settleMicros = 0;
    std::uint32_t depth = 0;
};

// The order in which found states are expanded: in the order found (breadth-first, fewest
// keys first), or the lowest estimate first (best-first).
class Frontier {
  public:
    explicit Frontier(bool bestFirst) : bestFirst_(bestFirst) {}

    void push(std::uint32_t index, std::uint32_t estimate) {
        ++pushed_;
        if (bestFirst_) {
            queue_.push({estimate, index});
        }
    }
    bool empty() const { return bestFirst_ ? queue_.empty() : next_ == pushed_; }
    std::uint32_t pop() {
        if (!bestFirst_) {
            return next_++;
        }
        const std::uint32_t index = queue_.top().second;
        queue_.pop();
        return index;
    }

  private:
    using Entry = std::pair<std::uint32_t, std::uint32_t>; // estimate, index
    bool bestFirst_;
    std::uint32_t pushed_ = 0;
    std::uint32_t next_ = 0;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue_;
};

int distance(int x1, int y1, int x2, int y2) {
    return std::abs(x1 - x2) + std::abs(y1 - y2);
}

// Best-first order: keys so far plus a weighted guess of the keys still needed, from the
// vials left, whether the last key's pipe trace reached the Exit, and how far the player is
// from the nearest vial (or, with none left, from the Exit).
std::uint32_t estimate(const PlayState& play, std::uint32_t depth) {
    constexpr int VialWeight = 20;
    constexpr int PipeWeight = 20;
    constexpr int GuessWeight = 3;
    const int vialsLeft = std::max(0, play.vialsInCabin - play.vialsCollected);
    int nearest = distance(play.playerX, play.playerY, play.exitX, play.exitY);
    if (vialsLeft > 0) {
        nearest = BoardColumns + BoardRows;
        for (int x = 1; x <= BoardColumns; ++x) {
            for (int y = 1; y <= BoardRows; ++y) {
                if (play.playGrid.cells.bytes[static_cast<std::size_t>(gridOffset(x, y))] == Vial) {
                    nearest = std::min(nearest, distance(play.playerX, play.playerY, x, y));
                }
            }
        }
    }
    const int guess = VialWeight * vialsLeft + (play.connected ? 0 : PipeWeight) + nearest;
    return depth + static_cast<std::uint32_t>(GuessWeight * guess);
}

std::vector<SolutionStep> stepsTo(const std::vector<Node>& nodes, std::uint32_t last,
                                  std::uint8_t finalKey, std::uint64_t finalMicros) {
    std::vector<SolutionStep> steps{{searchKeys()[finalKey], finalMicros}};
    for (std::uint32_t at = last; nodes[at].parent != NoParent; at = nodes[at].parent) {
        steps.push_back({searchKeys()[nodes[at].keyIndex], nodes[at].settleMicros});
    }
    return {steps.rbegin(), steps.rend()};
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int countTiles(const CabinGrid& grid, TileCode tile) {
    return static_cast<int>(std::count(grid.bytes.begin(), grid.bytes.end(), tile));
}

// The keys worth trying in this cabin: shots only change a cabin that holds an Explosive, and
// Space only moves the player where there are two teleports or more. Leaving the others out
// only makes the search faster; every solution is still checked in the game.
std::vector<std::uint8_t> usefulKeys(const CabinGrid& setUp) {
    const bool shotsMatter = countTiles(setUp, Explosive) > 0;
    const bool jumpsMatter = countTiles(setUp, Teleport) > 1;
    std::vector<std::uint8_t> keys;
    for (std::size_t k = 0; k < searchKeys().size(); ++k) {
        const KeyPress& key = searchKeys()[k];
        const bool shot = !key.extended() && key.code != KeyCode::Space;
        const bool jump = key.code == KeyCode::Space;
        if ((shot && !shotsMatter) || (jump && !jumpsMatter)) {
            continue;
        }
        keys.push_back(static_cast<std::uint8_t>(k));
    }
    return keys;
}

} // namespace

const std::vector<KeyPress>& searchKeys() {
    static const std::vector<KeyPress> keys = {
        {0, ScanCode::Up},        {0, ScanCode::Down},   {0, ScanCode::Left},
        {0, ScanCode::Right},     {KeyCode::Space, 0},   {PlayKey::ShootLeft, 0},
        {PlayKey::ShootRight, 0}, {PlayKey::ShootUp, 0}, {PlayKey::ShootDown, 0},
    };
    return keys;
}

namespace {

// The search behind solveCabin and exploreCabin. Without a graph it stops at the first
// solution; with one it goes on until every reachable state is expanded or a limit cuts it,
// and records every move on the way.
SolveResult search(PlayState start, const SolveLimits& limits, StateGraph* graph) {
    const auto started = std::chrono::steady_clock::now();
    SolveResult result;
    QuietPlayView view;
    OwnClockInput clock;
    start.view = &view;
    start.input = &clock;
    if (start.done) {
        return result; // no Start: play ends before it begins
    }
    const std::uint64_t setUpClock = clock.micros();
    if (settle(start, limits.skipIdlePasses) != KeyEffect::Settled) {
        return result;
    }
    result.setUpSettleMicros = clock.micros() - setUpClock;

    const StateCodec codec(start.playGrid.cells);
    const std::size_t expectedStates = std::min<std::uint64_t>(limits.maxStates, MostReserved) + 1;
    StateStore store(codec.stateBytes(), expectedStates);
    std::vector<std::uint8_t> packed(codec.stateBytes());
    codec.encode(start.playGrid.cells, start, packed.data());
    store.insert(packed.data());
    std::vector<Node> nodes{Node{}};
    nodes.reserve(expectedStates);
    Frontier frontier(limits.bestFirst);
    frontier.push(0, 0);

    const std::vector<std::uint8_t> keys = usefulKeys(start.playGrid.cells);
    // Each state found is expanded from one decoded copy; the plays of its keys start from
    // that copy, assigned into one reused state.
    PlayState expanding = start;
    expanding.passCounter = PassBeforeTick;
    expanding.tickArmed = true;
    PlayState play = expanding;
    bool cut = false;
    for (std::uint32_t expanded = 0; !frontier.empty(); ++expanded) {
        if (store.size() >= limits.maxStates ||
            ((expanded & 63) == 0 && secondsSince(started) > limits.seconds)) {
            cut = true;
            break;
        }
        const std::uint32_t head = frontier.pop();
        if (graph) {
            ++graph->expanded;
        }
        codec.decode(store.at(head), expanding);
        for (const std::uint8_t k : keys) {
            play = expanding;
            const std::uint64_t before = clock.micros();
            const KeyEffect effect = playKey(play, searchKeys()[k], limits.skipIdlePasses);
            const std::uint64_t spent = clock.micros() - before;
            if (effect == KeyEffect::Solved) {
                if (graph) {
                    graph->moves.push_back(StateGraph::Solved);
                }
                if (result.outcome == SolveOutcome::Solved) {
                    continue;
                }
                result.outcome = SolveOutcome::Solved;
                result.steps = stepsTo(nodes, head, k, spent);
                result.statesSearched = store.size();
                if (!graph) {
                    result.seconds = secondsSince(started);
                    return result;
                }
                continue;
            }
            if (effect == KeyEffect::Ended) {
                if (graph) {
                    graph->moves.push_back(StateGraph::Ended);
                }
                continue;
            }
            codec.encodeChanges(expanding.playGrid.cells, store.at(head), play.playGrid.cells, play,
                                packed.data());
            const auto [index, added] = store.insert(packed.data());
            if (graph) {
                graph->moves.push_back(index);
            }
            if (added) {
                const std::uint32_t depth = nodes[head].depth + 1;
                nodes.push_back({head, k, static_cast<std::uint32_t>(spent), depth});
                frontier.push(index, limits.bestFirst ? estimate(play, depth) : 0);
            }
        }
    }
    if (graph) {
        graph->keys = keys;
        graph->states = store.size();
        graph->complete = !cut;
    }
    if (result.outcome != SolveOutcome::Solved) {
        result.outcome = cut ? SolveOutcome::LimitReached : SolveOutcome::NoSolution;
        result.statesSearched = store.size();
    }
    result.seconds = secondsSince(started);
    return result;
}

// The state after the set-up of the cabin, played through a view that draws nothing.
PlayState setUpQuietly(const Cabin& cabin) {
    QuietPlayView view;
    OwnClockInput clock;
    PlayState start = setUpPlay(cabin, false, view, clock);
    start.view = nullptr;
    start.input = nullptr;
    return start;
}

} // namespace

PlayState settledSetUp(const Cabin& cabin) {
    QuietPlayView view;
    OwnClockInput clock;
    PlayState start = setUpQuietly(cabin);
    start.view = &view;
    start.input = &clock;
    if (!start.done) {
        settle(start, true);
    }
    start.view = nullptr;
    start.input = nullptr;
    return start;
}

PlayState afterKey(const PlayState& settled, const KeyPress& key) {
    QuietPlayView view;
    OwnClockInput clock;
    PlayState play = settled;
    play.view = &view;
    play.input = &clock;
    play.passCounter = PassBeforeTick;
    play.tickArmed = true;
    playKey(play, key, true);
    play.view = nullptr;
    play.input = nullptr;
    return play;
}

SolveResult solveCabin(const Cabin& cabin, const SolveLimits& limits) {
    return search(setUpQuietly(cabin), limits, nullptr);
}

SolveResult solveFromState(const PlayState& state, const SolveLimits& limits) {
    return search(state, limits, nullptr);
}

SolveResult exploreCabin(const Cabin& cabin, const SolveLimits& limits, StateGraph& graph) {
    graph = StateGraph{};
    SolveLimits breadthFirst = limits;
    breadthFirst.bestFirst = false;
    return search(setUpQuietly(cabin), breadthFirst, &graph);
}

} // namespace kajuta
