// Jumping over the passes in which nothing can change gives exactly the play of running
// every pass: in play itself, and in the solver over the cabins of the default set.
#include "play_fixture.h"

#include "kajuta_tool_common.h"
#include "solver/solver.h"

#include <vector>

namespace kajuta::test {
namespace {

struct PassSnapshot {
    std::uint16_t passCounter;
    bool tickArmed;
    CabinGrid grid;
    std::uint8_t playerX, playerY;
    std::vector<BlastCell> pendingBlasts;
    std::vector<std::pair<int, int>> shots;
    std::uint64_t clock;
    bool operator==(const PassSnapshot&) const = default;
};

PassSnapshot snapshot(const PlayState& state, const OwnClockInput& input) {
    PassSnapshot s{state.passCounter,
                   state.tickArmed,
                   state.playGrid.cells,
                   state.playerX,
                   state.playerY,
                   state.pendingBlasts,
                   {},
                   input.micros()};
    for (const ShotSlot& slot : state.shotSlots) {
        if (slot.active) {
            s.shots.emplace_back(slot.x, slot.y);
        }
    }
    return s;
}

// Two shots into a fuse that burns a brittle wall and opens an attractor's line: shots,
// chains, a pull after a blast and a teleport mark, pass by pass.
const std::vector<std::string> BusyCabin = {
    "..........",
    "@...XXX%>.",
    "T.........",
    "..T.......",
};

TEST(IdlePassesTest, SkippingGivesTheSamePassesAsRunningThemAll) {
    constexpr int Passes = 3000;
    resetPlatform();
    QuietPlayView view;
    const Cabin cabin = cabinFromRows(BusyCabin);

    OwnClockInput everyClock;
    PlayState every = setUpPlay(cabin, false, view, everyClock);
    press(every, "d Down Up d");
    std::vector<PassSnapshot> expected;
    for (int pass = 0; pass < Passes; ++pass) {
        runPass(every, std::nullopt);
        expected.push_back(snapshot(every, everyClock));
    }

    OwnClockInput skippingClock;
    PlayState skipping = setUpPlay(cabin, false, view, skippingClock);
    press(skipping, "d Down Up d");
    int run = 0;
    int skippedInAll = 0;
    while (run < Passes) {
        const int skipped = skipIdlePasses(skipping);
        skippedInAll += skipped;
        run += skipped;
        if (run >= Passes) {
            break;
        }
        runPass(skipping, std::nullopt);
        ASSERT_EQ(snapshot(skipping, skippingClock), expected[static_cast<std::size_t>(run)])
            << "pass " << run;
        ++run;
    }
    EXPECT_GT(skippedInAll, Passes / 2) << "most passes between ticks are jumped";
    EXPECT_EQ(every.playerX, 8) << "the blasts opened the attractor's line";
    EXPECT_EQ(skipping.playerX, 8);
}

TEST(IdlePassesTest, NothingIsSkippedAfterAPassThatChangedSomething) {
    resetPlatform();
    QuietPlayView view;
    OwnClockInput input;
    PlayState state = setUpPlay(cabinFromRows({"@..T"}), false, view, input);
    EXPECT_EQ(skipIdlePasses(state), 0) << "no pass yet";
    press(state, "Right");
    EXPECT_EQ(skipIdlePasses(state), 0) << "a pass with a key";
    runPass(state, std::nullopt);
    const std::uint16_t counter = state.passCounter;
    EXPECT_GT(skipIdlePasses(state), 0);
    EXPECT_GT(state.passCounter, counter);
}

bool sameSteps(const SolveResult& a, const SolveResult& b) {
    if (a.steps.size() != b.steps.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        if (!(a.steps[i].key == b.steps[i].key) ||
            a.steps[i].settleMicros != b.steps[i].settleMicros) {
            return false;
        }
    }
    return true;
}

// Every cabin of the default set in which shots fly, searched both ways up to a few
// thousand states: the same outcome, keys, settle times and states searched.
TEST(IdlePassesTest, SolverFindsTheSameWithAndWithoutSkipping) {
    const auto set = tool::loadLevelSetFile(std::string(KAJUTA_GAME_DIR) + "/DANE/morvi.gra");
    ASSERT_TRUE(set.has_value());
    int compared = 0;
    for (std::size_t i = 0; i < set->contents.grids.size(); ++i) {
        Cabin cabin;
        cabin.cells = set->contents.grids[i];
        const auto& bytes = cabin.cells.bytes;
        if (std::find(bytes.begin(), bytes.end(), Explosive) == bytes.end()) {
            continue;
        }
        SCOPED_TRACE("cabin " + std::to_string(i + 1));
        resetPlatform();
        SolveLimits limits{2000, 600};
        const SolveResult skipping = solveCabin(cabin, limits);
        limits.skipIdlePasses = false;
        const SolveResult every = solveCabin(cabin, limits);
        EXPECT_EQ(skipping.outcome, every.outcome);
        EXPECT_TRUE(sameSteps(skipping, every));
        EXPECT_EQ(skipping.statesSearched, every.statesSearched);
        EXPECT_EQ(skipping.setUpSettleMicros, every.setUpSettleMicros);
        ++compared;
    }
    EXPECT_GE(compared, 8);
}

} // namespace
} // namespace kajuta::test
