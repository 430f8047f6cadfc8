// The shipped level sets keep the rules they were built to, measured with kajuta-tool rate's
// figures: the default set teaches before it tests, every cabin of the second set is a puzzle
// in which every mechanic tile matters, and so does every tile of the default set but the few
// it only shows.
#include "kajuta_tool_common.h"
#include "kajuta_tool_measures.h"
#include "model/cabin_text.h"
#include "platform/session.h"
#include "solver/solver.h"
#include "test_support.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kajuta::test {
namespace {

constexpr std::uint64_t MostStatesMeasured = 8000000;

std::vector<CabinGrid> cabinsOf(const std::string& set) {
    const auto file =
        tool::loadLevelSetFile(std::string(KAJUTA_GAME_DIR) + "/DANE/" + set + ".gra");
    EXPECT_TRUE(file.has_value());
    return file ? file->contents.grids : std::vector<CabinGrid>{};
}

struct Rated {
    SolveResult result;
    tool::CabinMeasures measures;
};

Rated rate(const CabinGrid& grid) {
    Cabin cabin;
    cabin.cells = grid;
    StateGraph graph;
    Rated rated;
    rated.result = exploreCabin(cabin, {MostStatesMeasured, 600}, graph);
    rated.measures = tool::measureCabin(cabin, rated.result, graph);
    return rated;
}

int riskyDecisions(const CabinGrid& grid) {
    const Rated rated = rate(grid);
    EXPECT_EQ(rated.result.outcome, SolveOutcome::Solved);
    EXPECT_TRUE(rated.measures.complete) << "the whole space is measured";
    return rated.measures.riskyDecisions;
}

// The default set's first ten cabins teach: none asks for more risky decisions than the
// median cabin of its last ten.
TEST(LevelSetRules, NoEarlyDefaultCabinIsRiskierThanTheMedianOfTheLastTen) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "cabin 22 has 6.8 million states: measured by the plain build";
#endif
    resetPlatform();
    const std::vector<CabinGrid> cabins = cabinsOf("morvi");
    ASSERT_EQ(cabins.size(), 30u);
    std::vector<int> last;
    for (std::size_t i = 20; i < 30; ++i) {
        last.push_back(riskyDecisions(cabins[i]));
    }
    std::sort(last.begin(), last.end());
    const double median = (last[4] + last[5]) / 2.0;
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_LE(riskyDecisions(cabins[i]), median) << "cabin " << i + 1;
    }
}

// The second set's twenty cabins, from its text.
std::vector<TextCabin> secondSetCabins() {
    const CabinTextResult parsed = shippedLevelSetText("mistrz");
    EXPECT_FALSE(parsed.error.has_value());
    EXPECT_EQ(parsed.cabins.size(), 20u);
    return parsed.cabins;
}

// The tile kinds whose every tile is a mechanic: teleports, attractors, explosives, brittle
// walls, blocks, pipe pieces and vials.
std::vector<TileCode> mechanicKinds(const CabinGrid& grid) {
    std::vector<TileCode> kinds;
    for (TileCode tile = Vial; tile <= HighestTile; ++tile) {
        const bool mechanic = tile != Exit && tile != Source && tile != Start;
        if (mechanic && std::count(grid.bytes.begin(), grid.bytes.end(), tile) > 0) {
            kinds.push_back(tile);
        }
    }
    return kinds;
}

// Every tile of the kind turned into a wall, or, for vials, taken away.
CabinGrid without(CabinGrid grid, TileCode kind) {
    std::replace(grid.bytes.begin(), grid.bytes.end(), kind,
                 static_cast<TileCode>(kind == Vial ? Empty : Wall));
    return grid;
}

// Every cabin asks for at least four risky decisions, eight of them for six or more, and none
// walks for more than half of its shortest solution.
TEST(LevelSetRules, SecondSetCabinsAskForDecisionsNotWalking) {
    resetPlatform();
    int askingForSix = 0;
    for (const TextCabin& cabin : secondSetCabins()) {
        SCOPED_TRACE(cabin.name);
        const Rated rated = rate(cabin.grid);
        ASSERT_EQ(rated.result.outcome, SolveOutcome::Solved);
        ASSERT_TRUE(rated.measures.complete);
        EXPECT_GE(rated.measures.riskyDecisions, 4);
        EXPECT_LE(2 * rated.measures.keys.walking, static_cast<int>(rated.result.steps.size()));
        askingForSix += rated.measures.riskyDecisions >= 6 ? 1 : 0;
    }
    EXPECT_GE(askingForSix, 8);
}

// Whether a cabin needs the tiles of one kind: without them it is unsolvable, solved in
// another number of keys, or asks for fewer risky decisions (so a trap counts). Only
// solutions as short as the cabin's are looked for; the whole spaces of both are measured
// only when the cabin without the tiles is solved in just as many keys.
class DecorationJudge {
  public:
    explicit DecorationJudge(const CabinGrid& grid) : grid_(grid) {
        Cabin cabin;
        cabin.cells = grid;
        const SolveResult shortest = solveCabin(cabin, {MostStatesMeasured, 600});
        EXPECT_EQ(shortest.outcome, SolveOutcome::Solved);
        keys_ = static_cast<std::uint32_t>(shortest.steps.size());
    }

    bool needs(TileCode kind) {
        Cabin variant;
        variant.cells = without(grid_, kind);
        SolveLimits limits{MostStatesMeasured, 600};
        limits.maxKeys = keys_;
        const SolveResult solved = solveCabin(variant, limits);
        EXPECT_NE(solved.outcome, SolveOutcome::LimitReached);
        if (solved.outcome != SolveOutcome::Solved || solved.steps.size() != keys_) {
            return true;
        }
        return riskyDecisions(variant.cells) < riskyDecisionsOfTheCabin();
    }

  private:
    int riskyDecisionsOfTheCabin() {
        if (!risky_) {
            risky_ = riskyDecisions(grid_);
        }
        return *risky_;
    }

    CabinGrid grid_;
    std::uint32_t keys_ = 0;
    std::optional<int> risky_;
};

TEST(LevelSetRules, NoTileOfASecondSetCabinIsDecoration) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "millions of states for some variants: measured by the plain build";
#endif
    resetPlatform();
    for (const TextCabin& cabin : secondSetCabins()) {
        DecorationJudge judge(cabin.grid);
        for (const TileCode kind : mechanicKinds(cabin.grid)) {
            SCOPED_TRACE(cabin.name + ", tile " + std::string(1, tileCharacter(kind)));
            EXPECT_TRUE(judge.needs(kind));
        }
    }
}

// The default set's tiles shown without being needed, each with the reason; every other
// tile of its cabins is needed, which backs what its table and comments say each cabin uses.
struct ShownTile {
    const char* cabin;
    TileCode kind;
    const char* why;
};

const std::vector<ShownTile> ShownNotNeeded = {
    {"Bloki", BlockB, "the first cabin with blocks shows both kinds; only A is in the way"},
    {"Teleport i rury", Vial, "its vials lie on the way; the cabin is about teleports and bends"},
    {"Magazyn", BlockA, "its blocks are obstacles that never move, as its text says"},
    {"Magazyn", BlockB, "its blocks are obstacles that never move, as its text says"},
};

const char* shownBecause(const std::string& cabin, TileCode kind) {
    for (const ShownTile& shown : ShownNotNeeded) {
        if (cabin == shown.cabin && kind == shown.kind) {
            return shown.why;
        }
    }
    return nullptr;
}

TEST(LevelSetRules, EveryTileOfTheDefaultSetIsNeededOrNamedAsShown) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "hundreds of thousands of states for some variants: measured by the plain "
                    "build";
#endif
    resetPlatform();
    const CabinTextResult parsed = shippedLevelSetText("morvi");
    ASSERT_FALSE(parsed.error.has_value());
    ASSERT_EQ(parsed.cabins.size(), 30u);
    std::size_t shown = 0;
    for (const TextCabin& cabin : parsed.cabins) {
        DecorationJudge judge(cabin.grid);
        for (const TileCode kind : mechanicKinds(cabin.grid)) {
            SCOPED_TRACE(cabin.name + ", tile " + std::string(1, tileCharacter(kind)));
            const char* why = shownBecause(cabin.name, kind);
            if (why == nullptr) {
                EXPECT_TRUE(judge.needs(kind)) << "as short and as risky without it";
                continue;
            }
            EXPECT_FALSE(judge.needs(kind)) << "named as only shown (" << why << "), but needed";
            ++shown;
        }
    }
    EXPECT_EQ(shown, ShownNotNeeded.size()) << "every tile named as shown is in its cabin";
}

// Between them the cabins push an explosive and set it off where the push aimed it,
// fire from a teleport, push or collect while held by an attractor, use both horizontal
// attractors, and attractors with explosives.
TEST(LevelSetRules, SecondSetCabinsUseTheRarerMechanics) {
    resetPlatform();
    tool::SolutionFeatures all;
    std::set<TileCode> tiles;
    bool attractorsWithExplosives = false;
    for (const TextCabin& cabin : secondSetCabins()) {
        Cabin playable;
        playable.cells = cabin.grid;
        const SolveResult result = solveCabin(playable, {MostStatesMeasured, 600});
        ASSERT_EQ(result.outcome, SolveOutcome::Solved) << cabin.name;
        const tool::SolutionFeatures features = tool::solutionFeatures(playable, result.steps);
        all.pushedExplosive = all.pushedExplosive || features.pushedExplosive;
        all.aimedExplosive = all.aimedExplosive || features.aimedExplosive;
        all.shotFromTeleport = all.shotFromTeleport || features.shotFromTeleport;
        all.pushWhileHeld = all.pushWhileHeld || features.pushWhileHeld;
        tiles.insert(cabin.grid.bytes.begin(), cabin.grid.bytes.end());
        const auto& bytes = cabin.grid.bytes;
        const bool attractor = std::any_of(bytes.begin(), bytes.end(), [](TileCode tile) {
            return tile >= AttractorRight && tile <= AttractorDown;
        });
        attractorsWithExplosives =
            attractorsWithExplosives ||
            (attractor && std::count(bytes.begin(), bytes.end(), Explosive) > 0);
    }
    EXPECT_TRUE(all.pushedExplosive);
    EXPECT_TRUE(all.aimedExplosive);
    EXPECT_TRUE(all.shotFromTeleport);
    EXPECT_TRUE(all.pushWhileHeld);
    EXPECT_EQ(tiles.count(AttractorLeft) + tiles.count(AttractorRight), 2u);
    EXPECT_TRUE(attractorsWithExplosives);
}

// The cabins stand in the order of their risky decisions, then of their plans.
TEST(LevelSetRules, SecondSetCabinsRiseInRiskyDecisionsAndPlan) {
    resetPlatform();
    std::pair<int, int> before{0, 0};
    for (const TextCabin& cabin : secondSetCabins()) {
        const Rated rated = rate(cabin.grid);
        const std::pair<int, int> figures{rated.measures.riskyDecisions, rated.measures.planLength};
        EXPECT_LE(before, figures) << cabin.name;
        before = figures;
    }
}

} // namespace
} // namespace kajuta::test
