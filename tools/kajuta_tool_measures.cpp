/*
 * Turns a cabin's explored state graph and its solution into figures of difficulty.
 * ComponentFinder first groups the states that can reach each other and marks which groups can
 * still reach a solution; measureCabin counts live and dead states from those marks. The solution
 * is then replayed key by key into settled play states, from which the key kinds and the plan are
 * read. For a complete graph the same keys are also followed through the graph, so that play state
 * i and graph state i describe the same moment and the losing moves beside the solution can be
 * counted.
 */
#include "kajuta_tool_measures.h"

#include "controls/play_keys.h"
#include "platform/keyboard.h"
#include "play/moves.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace kajuta::tool {

namespace {

// The top bit tells a component number from a visit number in the same array. It also keeps
// component 0 distinct from the 0 of an unvisited state, so visits and components must both stay
// below 2^31.
constexpr std::uint32_t Finished = 0x80000000;

// What a component of the state graph (states that all reach each other) can reach.
enum ComponentFlag : std::uint8_t {
    ReachesSolution = 1, // a move from it, or from a component it reaches, solves the cabin
    // Set along with ReachesSolution too, so a component without this bit surely reaches no
    // solution, however far the search went.
    ReachesOpen = 2,     // ... or reaches a state the limits left unexpanded
    LosingExit = 4,      // a move out of it leads where no solution is found
};

// The strongly connected components of the graph, found by Tarjan's algorithm (without
// recursion). It finishes each component after every component reachable from it, so that
// what a component reaches is known when it is finished.
struct Components {
    std::vector<std::uint32_t> of;   // state -> component (while it is found: see below)
    std::vector<std::uint8_t> flags; // component -> ComponentFlag bits
    // Counts single states, while LosingExit marks a whole component as soon as one member has
    // such a move.
    std::uint64_t liveWithLosingMove = 0;

    // Solved and Ended are markers, not state numbers, so they are sorted out before `of` is
    // indexed. The mask makes the test work both while components are being found and after run()
    // has stripped the Finished bit. In a graph cut by the limits, false means only that no
    // solution was found from there.
    bool alive(std::uint32_t target) const {
        return target == StateGraph::Solved ||
               (target != StateGraph::Ended &&
                (flags[of[target] & ~Finished] & ReachesSolution) != 0);
    }
};

// Keeps the depth-first path in frames_ instead of on the call stack, so a long chain of states
// cannot exhaust it. A finder serves for one run, which moves the result out, and the graph must
// outlive it.
class ComponentFinder {
  public:
    explicit ComponentFinder(const StateGraph& graph) : graph_(graph), low_(graph.states, 0) {
        found_.of.assign(graph.states, 0);
    }

    Components run() {
        if (graph_.states > 0) {
            visit(0);
        }
        while (!frames_.empty()) {
            Frame& frame = frames_.back();
            // States from `expanded` on have no moves recorded, so they are finished at once as
            // leaves.
            if (frame.state < graph_.expanded && frame.nextKey < graph_.keys.size()) {
                // The key is advanced before the move is followed, because a visit pushes onto
                // frames_ and may invalidate `frame`.
                const std::uint32_t target = graph_.move(frame.state, frame.nextKey++);
                followMove(frame.state, target);
                continue;
            }
            const std::uint32_t state = frame.state;
            frames_.pop_back();
            if (!frames_.empty()) {
                // What the finished child can get back to, its parent can get back to as well.
                low_[frames_.back().state] = std::min(low_[frames_.back().state], low_[state]);
            }
            // Nothing visited earlier and still open can be reached from this state, so it heads a
            // component made of itself and everything above it on open_.
            if (low_[state] == found_.of[state]) {
                finishComponent(state);
            }
        }
        // Readers of the result can now use `of` directly as an index into `flags`.
        for (std::uint32_t& component : found_.of) {
            component &= ~Finished;
        }
        return std::move(found_);
    }

  private:
    struct Frame {
        std::uint32_t state;
        std::uint32_t nextKey;
    };

    void visit(std::uint32_t state) {
        // Numbers start at 1, since 0 stands for a state not visited yet.
        found_.of[state] = low_[state] = ++visited_;
        open_.push_back(state);
        frames_.push_back({state, 0});
    }

    void followMove(std::uint32_t from, std::uint32_t target) {
        if (target == StateGraph::Solved || target == StateGraph::Ended) {
            return;
        }
        if (found_.of[target] == 0) {
            visit(target);
        } else if ((found_.of[target] & Finished) == 0) {
            // Just a target that is still open can lead back to `from`. One in a finished
            // component cannot, and counting it would merge separate components.
            low_[from] = std::min(low_[from], found_.of[target]);
        }
    }

    // Takes the component headed by `head` off the open stack and works out what it reaches.
    void finishComponent(std::uint32_t head) {
        // base() points one past the element found, so one less is the head itself. The search
        // runs from the back because the component is the tail of the stack.
        const auto first = std::find(open_.rbegin(), open_.rend(), head).base() - 1;
        const std::vector<std::uint32_t> members(first, open_.end());
        open_.erase(first, open_.end());
        const auto component = static_cast<std::uint32_t>(found_.flags.size());
        for (const std::uint32_t member : members) {
            // Members are marked before their moves are examined, so that a move inside the
            // component is recognised below and not taken for an exit.
            found_.of[member] = Finished | component;
        }
        std::uint8_t flags = 0;
        for (const std::uint32_t member : members) {
            if (member >= graph_.expanded) {
                flags |= ReachesOpen;
                continue;
            }
            for (std::size_t key = 0; key < graph_.keys.size(); ++key) {
                const std::uint32_t target = graph_.move(member, key);
                if (target == StateGraph::Solved) {
                    flags |= ReachesSolution | ReachesOpen;
                } else if (target != StateGraph::Ended &&
                           (found_.of[target] & ~Finished) != component) {
                    // The target's component is already finished, so its flags are final.
                    // LosingExit is masked out because it speaks of that component's own moves
                    // alone.
                    flags |= static_cast<std::uint8_t>(found_.flags[found_.of[target] & ~Finished] &
                                                       (ReachesSolution | ReachesOpen));
                }
            }
        }
        found_.flags.push_back(flags);
        if ((flags & ReachesSolution) == 0) {
            return;
        }
        // A second pass, because alive() needs this component's flags in place for moves that stay
        // inside it. Example: states 0 and 1 lead to each other, 0 also solves, and 1 also leads
        // to state 2, where play ends. State 2 becomes component 0 without flags; states 0 and 1
        // become component 1, which gets LosingExit, and liveWithLosingMove is 1.
        for (const std::uint32_t member : members) {
            bool losing = false;
            for (std::size_t key = 0; member < graph_.expanded && key < graph_.keys.size(); ++key) {
                losing = losing || !found_.alive(graph_.move(member, key));
            }
            if (losing) {
                found_.flags[component] |= LosingExit;
                ++found_.liveWithLosingMove;
            }
        }
    }

    const StateGraph& graph_;
    // While the search runs, found_.of holds for each state 0 (not visited yet), the visit's
    // number, or, once its component is finished, Finished and the component.
    std::vector<std::uint32_t> low_;
    std::uint32_t visited_ = 0;
    std::vector<std::uint32_t> open_; // visited states whose component is not finished
    std::vector<Frame> frames_;       // the depth-first path, with the next key of each
    Components found_;
};

bool isShot(const KeyPress& key) {
    return !key.extended() && key.code != KeyCode::Space;
}

// A push: a pushable piece left its cell.
bool pushed(const PlayState& before, const PlayState& after) {
    // Compares settled states, so a piece that moved on after the key, or is gone altogether,
    // counts as well.
    const CabinGrid& from = before.playGrid.cells;
    const CabinGrid& to = after.playGrid.cells;
    for (std::size_t i = 0; i < from.bytes.size(); ++i) {
        if (pushable(from.bytes[i]) && to.bytes[i] != from.bytes[i]) {
            return true;
        }
    }
    return false;
}

// A push or a walk in capitals, a shot in small letters.
char directionSymbol(const KeyPress& key) {
    struct Symbol {
        KeyPress key;
        char symbol;
    };
    static const Symbol symbols[] = {
        {{0, ScanCode::Up}, 'U'},       {{0, ScanCode::Down}, 'D'},
        {{0, ScanCode::Left}, 'L'},     {{0, ScanCode::Right}, 'R'},
        {{PlayKey::ShootUp, 0}, 'u'},   {{PlayKey::ShootDown, 0}, 'd'},
        {{PlayKey::ShootLeft, 0}, 'l'}, {{PlayKey::ShootRight, 0}, 'r'},
    };
    for (const Symbol& entry : symbols) {
        if (entry.key == key) {
            return entry.symbol;
        }
    }
    throw std::logic_error("a key of a solution that is neither an arrow nor a shot");
}

// The settled states the solution passes through: the set-up, then one after each key.
std::vector<PlayState> statesAlong(const Cabin& cabin, const std::vector<SolutionStep>& steps) {
    // The result has one state more than there are steps: states[i] is before key i and states[i +
    // 1] after it.
    std::vector<PlayState> states{settledSetUp(cabin)};
    for (const SolutionStep& step : steps) {
        states.push_back(afterKey(states.back(), step.key));
    }
    return states;
}

// Every walking key is counted, but a run of them adds one symbol to the plan: two steps, a push
// to the right and a jump give walking 2, pushes 1, jumps 1 and the plan "wRJ". The jump is tested
// first because directionSymbol throws on it.
KeyKinds kindsAlong(const std::vector<PlayState>& states, const std::vector<SolutionStep>& steps,
                    std::string& plan) {
    KeyKinds kinds;
    plan.clear();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const KeyPress& key = steps[i].key;
        if (key.code == KeyCode::Space) {
            ++kinds.jumps;
            plan += JumpSymbol;
        } else if (isShot(key)) {
            ++kinds.shots;
            plan += directionSymbol(key);
        } else if (pushed(states[i], states[i + 1])) {
            ++kinds.pushes;
            plan += directionSymbol(key);
        } else {
            ++kinds.walking;
            if (plan.empty() || plan.back() != WalkSymbol) {
                plan += WalkSymbol;
            }
        }
    }
    return kinds;
}

// graph.keys holds indices into searchKeys(), while graph.move takes the position within
// graph.keys, so that position is what is returned.
std::size_t keyPosition(const StateGraph& graph, const KeyPress& key) {
    for (std::size_t j = 0; j < graph.keys.size(); ++j) {
        if (searchKeys()[graph.keys[j]] == key) {
            return j;
        }
    }
    throw std::logic_error("the solution uses a key that the search did not try");
}

// The states of the graph along the solution, before each key.
std::vector<std::uint32_t> pathThrough(const StateGraph& graph,
                                       const std::vector<SolutionStep>& steps) {
    std::vector<std::uint32_t> path{0};
    // The last key is left out: its move gives the Solved marker, which is no state to go on from.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        path.push_back(graph.move(path.back(), keyPosition(graph, steps[i].key)));
    }
    return path;
}

void measureDecisions(const std::vector<PlayState>& states, const std::vector<SolutionStep>& steps,
                      const StateGraph& graph, const Components& components,
                      CabinMeasures& measures) {
    const std::vector<std::uint32_t> path = pathThrough(graph, steps);
    std::set<std::array<TileCode, GridBytes>> blunders;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::uint32_t from = path[i];
        const std::uint32_t to = graph.move(from, keyPosition(graph, steps[i].key));
        // A move within a component can be taken back, so only one that leaves it, or solves the
        // cabin, commits the player. It is risky when some member of the component left behind
        // also has a losing move.
        const bool leaves = to == StateGraph::Solved || components.of[to] != components.of[from];
        if (leaves && (components.flags[components.of[from]] & LosingExit) != 0) {
            ++measures.riskyDecisions;
        }
        for (std::size_t j = 0; j < graph.keys.size(); ++j) {
            // Every key is tried at each state of the path, not just the solution's. The set holds
            // boards without the player's position, so losing moves that end in the same board
            // count as one blunder.
            if (!components.alive(graph.move(from, j))) {
                blunders.insert(
                    afterKey(states[i], searchKeys()[graph.keys[j]]).playGrid.cells.bytes);
            }
        }
    }
    measures.blunders = static_cast<int>(blunders.size());
}

} // namespace

// Example: "wRwRwR" parses as "w", "R" and "wRwR", so 3 phrases; the last copies from offset 0 and
// runs on into itself. An empty text has none.
int lempelZivPhrases(std::string_view text) {
    int phrases = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // The longest copy of text[start ..] that begins before `start` (it may overlap).
        std::size_t longest = 0;
        for (std::size_t from = 0; from < start; ++from) {
            std::size_t length = 0;
            // Checking the end for `start` is enough, since `from` is always smaller.
            while (start + length < text.size() && text[from + length] == text[start + length]) {
                ++length;
            }
            longest = std::max(longest, length);
        }
        ++phrases;
        start += longest + 1;
    }
    return phrases;
}

SolutionFeatures solutionFeatures(const Cabin& cabin, const std::vector<SolutionStep>& steps) {
    const std::vector<PlayState> states = statesAlong(cabin, steps);
    SolutionFeatures features;
    std::vector<std::size_t> pushedExplosives; // the grid offsets they were pushed to
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const PlayState& before = states[i];
        const PlayState& after = states[i + 1];
        const CabinGrid& from = before.playGrid.cells;
        const CabinGrid& to = after.playGrid.cells;
        if (isShot(steps[i].key)) {
            // Reads the cell the player stood on before the shot, as the key may change the grid.
            features.shotFromTeleport =
                features.shotFromTeleport ||
                from.bytes[static_cast<std::size_t>(gridOffset(before.playerX, before.playerY))] ==
                    Teleport;
        } else if (steps[i].key.extended() &&
                   (pushed(before, after) || after.vialsCollected != before.vialsCollected)) {
            features.pushWhileHeld = features.pushWhileHeld || (before.playerX == after.playerX &&
                                                                before.playerY == after.playerY);
            for (std::size_t cell = 0; cell < from.bytes.size(); ++cell) {
                // A cell that holds an explosive only after the key is where the explosive came to
                // rest.
                if (to.bytes[cell] == Explosive && from.bytes[cell] != Explosive) {
                    features.pushedExplosive = true;
                    pushedExplosives.push_back(cell);
                }
            }
        }
        for (const std::size_t cell : pushedExplosives) {
            // Cells stay in the list after their explosive has moved on; requiring an explosive
            // there before the shot passes over such stale entries.
            features.aimedExplosive =
                features.aimedExplosive || (isShot(steps[i].key) && from.bytes[cell] == Explosive &&
                                            to.bytes[cell] != Explosive);
        }
    }
    return features;
}

KeyKinds keyKinds(const Cabin& cabin, const std::vector<SolutionStep>& steps, std::string& plan) {
    return kindsAlong(statesAlong(cabin, steps), steps, plan);
}

CabinMeasures measureCabin(const Cabin& cabin, const SolveResult& result, const StateGraph& graph) {
    CabinMeasures measures;
    measures.states = graph.states;
    measures.complete = graph.complete;
    const Components components = ComponentFinder(graph).run();
    for (std::uint64_t s = 0; s < graph.states; ++s) {
        const std::uint8_t flags = components.flags[components.of[s]];
        // The comparisons add 0 or 1. ReachesSolution never occurs without ReachesOpen, so
        // surelyDead cannot exceed notAlive, and the two bound the true number of dead ends.
        measures.notAlive += (flags & ReachesSolution) == 0;
        measures.surelyDead += (flags & ReachesOpen) == 0;
    }
    measures.liveStates = graph.states - measures.notAlive;
    measures.liveWithLosingMove = components.liveWithLosingMove;
    if (result.outcome != SolveOutcome::Solved) {
        return measures;
    }
    const std::vector<PlayState> states = statesAlong(cabin, result.steps);
    measures.keys = kindsAlong(states, result.steps, measures.plan);
    measures.planLength = lempelZivPhrases(measures.plan);
    // In a cut graph a target merely left unexplored would look like a losing move, so the
    // decision figures stay 0 there.
    if (graph.complete) {
        measureDecisions(states, result.steps, graph, components, measures);
    }
    return measures;
}

} // namespace kajuta::tool
