// kajuta-tool solve, verify and render on small fixture cabins whose shortest solutions are
// known, checked against the real game.
#include "tool_test_support.h"

#include "model/cabin_text.h"

namespace kajuta::test {

namespace {

struct Fixture {
    std::string name;
    std::string text;
    int shortest; // 0: no solution
    std::string keys;
};

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = {
        // Push the bend left beside the Source; the fixed corner turns the pipe to the Exit.
        {"single push", walledCabin("push", {{2, 1, "S.7@"}, {3, 1, ".LE."}}), 2, "Left Down"},
        // Walls part the player from the Exit; the teleports do not.
        {"teleport hop", walledCabin("hop", {{2, 2, "@T"}, {2, 6, "TES"}}), 3, "Right Space Right"},
        // Crossing column 3 with its line open rides the player up to the attractor for good:
        // the block must be pushed into the line first.
        {"attractor line", walledCabin("attractor", {{1, 3, "^"}, {2, 3, ".A."}, {3, 1, "SE...@"}}),
         6, ""},
        // The first Explosive cannot be pushed out of the way: a shot sets it off, and only the
        // second one's blast reaches the brittle wall in front of the Exit.
        {"shot and chain", walledCabin("chain", {{4, 8, ".X%ES"}, {5, 6, "@.X"}}), 7, ""},
    };
    return all;
}

const std::vector<Fixture>& unsolvable() {
    static const std::vector<Fixture> all = {
        {"no pipe piece", walledCabin("nopipe", {{2, 2, "@.S.E"}}), 0, ""},
        // The player is pulled at the set-up and held next to the attractor for good.
        {"pulled at set-up", walledCabin("trap", {{2, 1, "@..>"}, {3, 1, "SE"}}), 0, ""},
    };
    return all;
}

std::string setText(const std::vector<Fixture>& cabins) {
    std::string text;
    for (const Fixture& fixture : cabins) {
        text += fixture.text + "\n";
    }
    return text;
}

class ToolSolve : public ::testing::Test {
  protected:
    TempDir dir{"tool-solve"};
    fs::path set = dir.path() / "fixtures.gra";
    void SetUp() override { importSet(setText(fixtures()) + setText(unsolvable()), set); }
};

TEST_F(ToolSolve, FindsTheKnownShortestSolutionsAndTheGameAcceptsThem) {
    std::string fragments;
    for (std::size_t i = 0; i < fixtures().size(); ++i) {
        const Fixture& fixture = fixtures()[i];
        const std::string number = std::to_string(i + 1);
        const fs::path out = dir.path() / ("solution-" + number + ".txt");
        const ToolRun run =
            runTool("solve " + quoted(set) + " " + number + " --out " + quoted(out));
        EXPECT_EQ(run.exitCode, 0) << fixture.name << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find("solved in " + std::to_string(fixture.shortest) + " keys"),
                  std::string::npos)
            << fixture.name << "\n"
            << run.out;
        if (fixture.name == "shot and chain") {
            EXPECT_NE(run.out.find(" d "), std::string::npos) << run.out;
        }
        if (!fixture.keys.empty()) {
            EXPECT_NE(run.out.find("\n" + fixture.keys + "\n"), std::string::npos)
                << fixture.name << "\n"
                << run.out;
        }
        EXPECT_NE(run.out.find("the game solves the cabin with it"), std::string::npos) << run.out;
        const ParsedScript parsed = parseKeyScript(readText(out));
        EXPECT_FALSE(parsed.error);
        EXPECT_EQ(parsed.keys.size(), static_cast<std::size_t>(fixture.shortest)) << fixture.name;
        fragments += " " + quoted(out);
    }

    // The fragments in order play the cabins one after another in the real game.
    const ToolRun verified = runTool("verify " + quoted(set) + fragments);
    for (std::size_t i = 1; i <= fixtures().size(); ++i) {
        EXPECT_NE(verified.out.find("cabin " + std::to_string(i) + ": solved\n"), std::string::npos)
            << verified.out << verified.err;
    }
    // The set's last cabins have no fragment, so the set as a whole is not solved.
    EXPECT_NE(verified.out.find("cabin 5: not solved (no fragment)"), std::string::npos);
    EXPECT_EQ(verified.exitCode, 1);
}

TEST_F(ToolSolve, BestFirstFindsSolutionsThatTheGameAccepts) {
    for (std::size_t i = 0; i < fixtures().size(); ++i) {
        const ToolRun run =
            runTool("solve " + quoted(set) + " " + std::to_string(i + 1) + " --best-first");
        EXPECT_EQ(run.exitCode, 0) << fixtures()[i].name << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find("best-first: perhaps not the shortest"), std::string::npos);
        EXPECT_NE(run.out.find("the game solves the cabin with it"), std::string::npos) << run.out;
    }
    const ToolRun none = runTool("solve " + quoted(set) + " 5 --best-first");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.out.find("every reachable state searched"), std::string::npos) << none.out;
}

TEST_F(ToolSolve, ShotWaitsCoverTheFlightAndTheChain) {
    const fs::path out = dir.path() / "chain.txt";
    const ToolRun run =
        runTool("solve " + quoted(set) + " 4 --pace 1 --out " + quoted(out) + " --no-verify");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const ParsedScript parsed = parseKeyScript(readText(out));
    ASSERT_EQ(parsed.keys.size(), 7u);
    std::size_t shot = 0;
    while (shot + 1 < parsed.keys.size() && parsed.keys[shot].key.code != 'd') {
        ++shot;
    }
    ASSERT_LT(shot + 1, parsed.keys.size()) << readText(out);
    // Shots and blasts move once every 32 passes of 0.5 ms: the key after the shot waits for
    // its hit and both blasts, three ticks of 16 ms at the least; a plain step needs no wait.
    const std::uint64_t afterShot = parsed.keys[shot + 1].timeMicros - parsed.keys[shot].timeMicros;
    const std::uint64_t afterStep = parsed.keys[6].timeMicros - parsed.keys[5].timeMicros;
    EXPECT_GE(afterShot, 3u * 16000u);
    EXPECT_LT(afterStep, 5000u);
}

TEST_F(ToolSolve, UnsolvableCabinsEndWithNoSolutionFound) {
    for (std::size_t i = 0; i < unsolvable().size(); ++i) {
        const std::string number = std::to_string(fixtures().size() + i + 1);
        const ToolRun run = runTool("solve " + quoted(set) + " " + number);
        EXPECT_EQ(run.exitCode, 1) << unsolvable()[i].name << "\n" << run.out;
        EXPECT_NE(run.out.find("no solution found"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("every reachable state searched"), std::string::npos) << run.out;
    }
    // A limit that ends the search early says so.
    const ToolRun limited = runTool("solve " + quoted(set) + " 4 --max-states 3");
    EXPECT_EQ(limited.exitCode, 1);
    EXPECT_NE(limited.out.find("no solution found (3 states searched"), std::string::npos)
        << limited.out;
    EXPECT_NE(limited.out.find("the search stopped at its limit of 3 states or 60 s"),
              std::string::npos)
        << limited.out;
    EXPECT_NE(limited.out.find("--best-first may find a solution"), std::string::npos)
        << limited.out;
    const ToolRun limitedBestFirst =
        runTool("solve " + quoted(set) + " 4 --max-states 3 --best-first");
    EXPECT_EQ(limitedBestFirst.exitCode, 1);
    EXPECT_EQ(limitedBestFirst.out.find("--best-first may"), std::string::npos)
        << limitedBestFirst.out;
    EXPECT_NE(limitedBestFirst.out.find("raise --max-states"), std::string::npos)
        << limitedBestFirst.out;
}

TEST_F(ToolSolve, HelpStatesTheDefaultLimits) {
    const ToolRun help = runTool("solve --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--max-states UINT:POSITIVE=1000000"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--seconds FLOAT:POSITIVE=60"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("stops at 1000000 states or 60 s by default"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("When breadth-first stops at a limit, --best-first may"),
              std::string::npos)
        << help.out;
}

TEST_F(ToolSolve, VerifySaysWhichCabinAWrongFragmentLeftUnsolved) {
    const fs::path first = dir.path() / "first.txt";
    ASSERT_EQ(runTool("solve " + quoted(set) + " 1 --no-verify --out " + quoted(first)).exitCode,
              0);
    const fs::path wrong = dir.path() / "wrong.txt";
    writeText(wrong, "+1700 Right\n+50 Right\n+50 Right\n"); // walks, never jumps
    const fs::path hop = dir.path() / "hop.txt";
    ASSERT_EQ(runTool("solve " + quoted(set) + " 2 --no-verify --out " + quoted(hop)).exitCode, 0);
    const ToolRun run = runTool("verify " + quoted(set) + " " + quoted(first) + " " +
                                quoted(wrong) + " " + quoted(hop));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("cabin 1: solved\n"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("cabin 2: not solved\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cabin 3: not solved (the game did not reach it)"), std::string::npos);

    // The hop fragment solves cabin 2 but not cabin 1: order matters.
    const ToolRun swapped = runTool("verify " + quoted(set) + " " + quoted(hop));
    EXPECT_NE(swapped.out.find("cabin 1: not solved\n"), std::string::npos) << swapped.out;
}

// The player's settings may move play's keys; the tool plays with the defaults all the same.
TEST_F(ToolSolve, TheGamePlaysTheSolutionsWhateverTheSettingsFileSays) {
    const fs::path config = dir.path() / "config";
    fs::create_directories(config / "kajuta");
    writeText(config / "kajuta" / "kajuta.ini",
              "key-up = k\nkey-down = j\nkey-left = h\nkey-right = l\nkey-teleport = t\n");
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const fs::path push = dir.path() / "push.txt";
    const ToolRun solved = runTool("solve " + quoted(set) + " 1 --out " + quoted(push));
    const fs::path hop = dir.path() / "hop.txt";
    const ToolRun hopped = runTool("solve " + quoted(set) + " 2 --out " + quoted(hop));
    const ToolRun verified =
        runTool("verify " + quoted(set) + " " + quoted(push) + " " + quoted(hop));
    if (previous != nullptr) {
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    for (const ToolRun* run : {&solved, &hopped}) {
        EXPECT_EQ(run->exitCode, 0) << run->out << run->err;
        EXPECT_NE(run->out.find("the game solves the cabin with it"), std::string::npos)
            << run->out;
    }
    EXPECT_NE(verified.out.find("cabin 1: solved\ncabin 2: solved\n"), std::string::npos)
        << verified.out << verified.err;
}

// A fragment is a key script: a directory or an endless device is refused, not played.
TEST_F(ToolSolve, VerifyRefusesAFragmentThatIsNoKeyScriptFile) {
    const struct {
        fs::path fragment;
        const char* said;
    } cases[] = {
        {dir.path(), "cannot read the key script: a directory"},
        {"/dev/zero", "a key script holds at most 64 MiB"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool("verify " + quoted(set) + " " + quoted(c.fragment));
        EXPECT_EQ(run.exitCode, 2) << c.fragment << run.out;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

TEST_F(ToolSolve, RenderEqualsTheGamesOwnBoardAtTheSetUpOfPlay) {
    GameDir game;
    importSet(setText(fixtures()), game.path() / "DANE" / "morvi.gra");
    const fs::path shot = game.path() / "screen.png";
    const RunResult played = runProgram(game.path(), ToMenu + "+100 Enter\n",
                                        "--linger 50 --screenshot " + quoted(shot));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const ScreenImage screen = readPng(shot);
    ASSERT_EQ(screen.width, 640);

    const fs::path rendered = dir.path() / "cabin1.png";
    const ToolRun run = runTool("render " + quoted(set) + " 1 " + quoted(rendered));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ScreenImage board = readPng(rendered);
    ASSERT_EQ(board.width, 480);
    ASSERT_EQ(board.height, 320);
    int differing = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 480; ++x) {
            differing += colourAt(screen, 160 + x, y) != colourAt(board, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // The player figure stands on its start cell (4, 2): drawn, unlike an Empty cell.
    int lit = 0;
    for (int y = 40; y < 60; ++y) {
        for (int x = 80; x < 100; ++x) {
            lit += colourAt(board, x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 0);

    const fs::path scaled = dir.path() / "cabin1x2.png";
    ASSERT_EQ(runTool("render " + quoted(set) + " 1 " + quoted(scaled) + " --scale 2").exitCode, 0);
    const ScreenImage big = readPng(scaled);
    EXPECT_EQ(big.width, 960);
    EXPECT_EQ(colourAt(big, 2 * 95, 2 * 51), colourAt(board, 95, 51));

    const fs::path all = dir.path() / "all";
    ASSERT_EQ(runTool("render " + quoted(set) + " --all " + quoted(all)).exitCode, 0);
    EXPECT_TRUE(fs::exists(all / "cabin-006.png"));
    EXPECT_FALSE(fs::exists(all / "cabin-007.png"));
}

} // namespace

} // namespace kajuta::test
