#include "solver/solver.h"

#include "controls/play_keys.h"
#include "play/play_loop.h"
#include "solver/state_codec.h"
#include "solver/state_store.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <queue>
#include <stdexcept>
#include <thread>

namespace kajuta {

namespace {

// A key handled in pass 16 comes right after the tick of that pass: its shots wait the
// longest for the next one.
constexpr std::uint16_t PassBeforeTick = 15;
constexpr int MostSettlePasses = 1000000;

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

// One thread's plays: a view that draws nothing, a clock of its own, the state being expanded
// (the start state with a stored board put into it) and the state its keys are played in. On
// cache lines of its own: its clock and its plays are written on every pass.
class alignas(CacheLine) Expander {
  public:
    Expander(const PlayState& start, const StateCodec& codec, bool skipIdle)
        : codec_(codec), skipIdle_(skipIdle), expanding_(start), packed_(codec.stateBytes()) {
        expanding_.view = &view_;
        expanding_.input = &clock_;
        expanding_.passCounter = PassBeforeTick;
        expanding_.tickArmed = true;
        play_ = expanding_;
    }
    Expander(const Expander&) = delete;
    Expander& operator=(const Expander&) = delete;

    void load(const std::uint8_t* stored) {
        codec_.decode(stored, expanding_);
        stored_ = stored;
    }
    // Plays the key from the loaded state; a settled state is then packed().
    KeyEffect play(const KeyPress& key) {
        play_ = expanding_;
        const std::uint64_t before = clock_.micros();
        const KeyEffect effect = playKey(play_, key, skipIdle_);
        spent_ = clock_.micros() - before;
        if (effect == KeyEffect::Settled) {
            codec_.encodeChanges(expanding_.playGrid.cells, stored_, play_.playGrid.cells, play_,
                                 packed_.data());
        }
        return effect;
    }
    const std::uint8_t* packed() const { return packed_.data(); }
    const PlayState& played() const { return play_; }
    std::uint64_t spent() const { return spent_; }

  private:
    const StateCodec& codec_;
    bool skipIdle_;
    QuietPlayView view_;
    OwnClockInput clock_;
    PlayState expanding_;
    PlayState play_;
    const std::uint8_t* stored_ = nullptr;
    std::vector<std::uint8_t> packed_;
    std::uint64_t spent_ = 0;
};

constexpr std::uint32_t NoMove = 0xFFFFFFFF;
// A run of expansions gives each thread this many states; runs of fewer than ParallelFrom
// states are expanded by one thread, where starting threads would cost more than it saves.
constexpr std::uint32_t StatesPerPart = 16384;
constexpr std::uint32_t ParallelFrom = 2048;
// Each thread takes the next part of a run left: parts of states that cost more to play (shots
// in flight) even out.
constexpr unsigned PartsPerThread = 4;

unsigned threadCount(unsigned asked) {
    if (asked != 0) {
        return asked;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

std::uint32_t stateLimit(std::uint64_t maxStates) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(maxStates, StateStore::MostStates));
}

// What both orders of search share: the start, the store of states found and the plays.
class Search {
  public:
    Search(const PlayState& start, const SolveLimits& limits)
        : limits_(limits), started_(std::chrono::steady_clock::now()),
          codec_(start.playGrid.cells, start.vialsCollected),
          keys_(usefulKeys(start.playGrid.cells)), store_(codec_.stateBytes()),
          pool_(threadCount(limits.threads)), threads_(pool_.threads()),
          found_(codec_.stateBytes(), threads_ * PartsPerThread) {
        for (unsigned t = 0; t < threads_; ++t) {
            expanders_.push_back(std::make_unique<Expander>(start, codec_, limits.skipIdlePasses));
        }
        std::vector<std::uint8_t> packed(codec_.stateBytes());
        codec_.encode(start.playGrid.cells, start, packed.data());
        store_.insert(packed.data(), NoState, 0);
    }

    SolveResult breadthFirst(SolveResult result, StateGraph* graph);
    SolveResult bestFirst(SolveResult result);

  private:
    bool outOfTime() const { return secondsSince(started_) > limits_.seconds; }
    std::uint32_t expandRun(std::uint32_t first, std::uint32_t count, unsigned threads,
                            bool wholeRun);
    // The steps from the start to state `last`, then key `lastKey` (a position in keys_), with
    // the time each took to settle, played again as the search played them.
    std::vector<SolutionStep> stepsTo(std::uint32_t last, std::size_t lastKey);

    const SolveLimits& limits_;
    std::chrono::steady_clock::time_point started_;
    StateCodec codec_;
    std::vector<std::uint8_t> keys_;
    StateStore store_;
    WorkerPool pool_;
    unsigned threads_;
    FoundStates found_;
    std::vector<std::unique_ptr<Expander>> expanders_;
    std::vector<std::uint32_t> targets_;
};

std::vector<SolutionStep> Search::stepsTo(std::uint32_t last, std::size_t lastKey) {
    const std::vector<std::uint32_t> states = store_.pathTo(last);
    Expander& expander = *expanders_.front();
    std::vector<SolutionStep> steps;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::size_t key = i + 1 < states.size() ? store_.key(states[i + 1]) : lastKey;
        expander.load(store_.state(states[i]));
        expander.play(searchKeys()[keys_[key]]);
        steps.push_back({searchKeys()[keys_[key]], expander.spent()});
    }
    return steps;
}

// Expands the states first .. first + count - 1, the moves of each key by key, in parts that
// `threads` threads take: every move's target is Solved, Ended or left to the store, which
// gets the states found. Returns the first move that solves the
// cabin, or NoMove. Unless `wholeRun`, a part stops at its first solving move: the moves
// after it are not needed.
std::uint32_t Search::expandRun(std::uint32_t first, std::uint32_t count, unsigned threads,
                                bool wholeRun) {
    const unsigned parts = threads == 1 ? 1 : threads * PartsPerThread;
    const std::size_t keyCount = keys_.size();
    targets_.assign(std::size_t{count} * keyCount, NoState);
    found_.clear();
    const std::uint32_t share = (count + parts - 1) / parts;
    std::vector<std::uint32_t> solving(parts, NoMove);
    pool_.run(
        parts,
        [&](std::size_t part, unsigned thread) {
            Expander& expander = *expanders_[thread];
            const std::uint32_t end =
                std::min<std::uint32_t>(count, static_cast<std::uint32_t>((part + 1) * share));
            for (std::uint32_t p = static_cast<std::uint32_t>(part * share); p < end; ++p) {
                expander.load(store_.state(first + p));
                for (std::size_t k = 0; k < keyCount; ++k) {
                    const auto move = static_cast<std::uint32_t>(p * keyCount + k);
                    const KeyEffect effect = expander.play(searchKeys()[keys_[k]]);
                    if (effect == KeyEffect::Settled) {
                        found_.add(static_cast<unsigned>(part), move, expander.packed());
                    } else if (effect == KeyEffect::Ended) {
                        targets_[move] = StateGraph::Ended;
                    } else {
                        targets_[move] = StateGraph::Solved;
                        solving[part] = std::min(solving[part], move);
                        if (!wholeRun) {
                            return;
                        }
                    }
                }
            }
        },
        threads);
    return *std::min_element(solving.begin(), solving.end());
}

// States are expanded in the order found, in runs: each run's moves are played on every
// thread, then entered into the store in the order of the moves, so that the states, their
// numbers and the first solution found are those of expanding them one by one.
SolveResult Search::breadthFirst(SolveResult result, StateGraph* graph) {
    const std::size_t keyCount = keys_.size();
    const std::uint32_t mostStates = stateLimit(limits_.maxStates);
    const auto runStates = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{threads_} * StatesPerPart, (1u << 23) / keyCount));
    bool cut = false;
    bool tooFar = false;
    if (graph) {
        graph->moves = MoveTable(keyCount);
    }
    // With a limit of keys, runs end where the states one key farther begin: the states
    // `keys` keys from the start are numbered before depthEnd, those one key more are all
    // found while they are expanded.
    const bool byDepth = limits_.maxKeys != 0;
    std::uint32_t keys = 0;
    std::uint32_t depthEnd = 1;
    for (std::uint32_t next = 0; next < store_.size();) {
        if (byDepth && next == depthEnd) {
            depthEnd = store_.size();
            if (++keys >= limits_.maxKeys) {
                tooFar = true;
                break;
            }
        }
        if (store_.size() >= mostStates || outOfTime()) {
            cut = true;
            break;
        }
        std::uint32_t count = std::min(store_.size() - next, runStates);
        if (byDepth) {
            count = std::min(count, depthEnd - next);
        }
        const unsigned threads = count >= ParallelFrom ? threads_ : 1;
        const std::uint32_t solving = expandRun(next, count, threads, graph != nullptr);
        const auto moves = static_cast<std::uint32_t>(count * keyCount);
        const std::uint32_t end = graph || solving == NoMove ? moves : solving;
        const std::uint32_t firstNew = store_.size();
        const std::uint32_t entered =
            store_.enterMoves(found_, next, keyCount, end, mostStates, targets_, pool_, threads);
        if (graph) {
            graph->moves.append(targets_.data(), entered / keyCount);
            graph->expanded += entered / keyCount;
        }
        // The expansion of the solving move's state is made when the limit let it begin.
        const bool solvingMade =
            solving != NoMove && solving <= entered &&
            !(solving == entered && solving % keyCount == 0 &&
              store_.foundBefore(next, keyCount, firstNew, solving) >= mostStates);
        if (solvingMade && result.outcome != SolveOutcome::Solved) {
            result.outcome = SolveOutcome::Solved;
            result.steps =
                stepsTo(next + static_cast<std::uint32_t>(solving / keyCount), solving % keyCount);
            result.statesSearched = store_.foundBefore(next, keyCount, firstNew, solving);
            if (!graph) {
                break;
            }
        }
        if ((solving != NoMove && !solvingMade) || entered < end) {
            cut = true; // a limit stopped the search first
            break;
        }
        next += count;
    }
    if (graph) {
        graph->keys = keys_;
        graph->states = store_.size();
        graph->complete = !cut && !tooFar;
    }
    if (result.outcome != SolveOutcome::Solved) {
        result.outcome = cut ? SolveOutcome::LimitReached : SolveOutcome::NoSolution;
        result.statesSearched = store_.size();
    }
    return result;
}

// The lowest estimate first, one state at a time.
SolveResult Search::bestFirst(SolveResult result) {
    using Entry = std::pair<std::uint32_t, std::uint32_t>; // estimate, state
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    queue.push({0, 0});
    std::vector<std::uint32_t> depth{0};
    const std::uint32_t mostStates = stateLimit(limits_.maxStates);
    Expander& expander = *expanders_.front();
    for (std::uint64_t expanded = 0; !queue.empty(); ++expanded) {
        if (store_.size() >= mostStates || ((expanded & 63) == 0 && outOfTime())) {
            result.outcome = SolveOutcome::LimitReached;
            result.statesSearched = store_.size();
            return result;
        }
        const std::uint32_t head = queue.top().second;
        queue.pop();
        expander.load(store_.state(head));
        for (std::size_t k = 0; k < keys_.size(); ++k) {
            const KeyEffect effect = expander.play(searchKeys()[keys_[k]]);
            if (effect == KeyEffect::Solved) {
                result.outcome = SolveOutcome::Solved;
                result.statesSearched = store_.size();
                result.steps = stepsTo(head, k);
                return result;
            }
            if (effect == KeyEffect::Ended) {
                continue;
            }
            const auto [index, added] =
                store_.insert(expander.packed(), head, static_cast<std::uint8_t>(k));
            if (added) {
                depth.push_back(depth[head] + 1);
                queue.push({estimate(expander.played(), depth.back()), index});
            }
        }
    }
    result.outcome = SolveOutcome::NoSolution;
    result.statesSearched = store_.size();
    return result;
}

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
    if (settle(start, limits.skipIdlePasses) != KeyEffect::Settled) {
        return result;
    }
    result.setUpSettleMicros = clock.micros();
    Search search(start, limits);
    result =
        limits.bestFirst && !graph ? search.bestFirst(result) : search.breadthFirst(result, graph);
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
