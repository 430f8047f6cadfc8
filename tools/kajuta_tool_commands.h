#pragma once
// The commands of kajuta-tool, one function each; each returns the program's exit code.

#include <cstdint>
#include <string>
#include <vector>

namespace kajuta::tool {

int showCommand(const std::string& file, int number);
int exportCommand(const std::string& file);
int importCommand(const std::string& textFile, const std::string& file, bool lock,
                  const std::string& code, bool force);
int checkCommand(const std::string& file);

struct RenderOptions {
    std::string file;
    int number = 0;
    std::string out;
    std::string allDirectory;
    int scale = 1;
    std::string dataDirectory;
};
int renderCommand(const RenderOptions& options);

// Where the real game is and what it needs to run.
struct GameOptions {
    std::string kajutaBinary;  // empty: the kajuta next to kajuta-tool
    std::string dataDirectory; // empty: the game directory next to kajuta-tool
};

struct SolveOptions {
    std::string file;
    int number = 0;
    std::string out;
    std::uint64_t maxStates = 1000000;
    double seconds = 60;
    unsigned paceMs = 50;
    bool bestFirst = false;
    bool verifyInGame = true;
    unsigned threads = 0; // 0: one per core
    GameOptions game;
};
int solveCommand(const SolveOptions& options);
// What --help says of the limits: the defaults and what to try when they end a search.
std::string solveLimitsText(const SolveOptions& defaults);

struct RateOptions {
    std::string file;
    int number = 0; // 0: every cabin
    std::uint64_t maxStates = 1000000;
    double seconds = 600;
    std::string dataDirectory;
    bool json = false;    // the figures as a JSON array, one object per cabin
    unsigned threads = 0; // 0: one per core
};
int rateCommand(const RateOptions& options);

int verifyCommand(const std::string& file, const std::vector<std::string>& scripts,
                  const GameOptions& game);

} // namespace kajuta::tool
