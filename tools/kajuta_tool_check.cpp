// check: the mistakes a designer wants to know of, cabin by cabin.
#include "kajuta_tool_commands.h"
#include "kajuta_tool_common.h"

#include <iostream>

namespace kajuta::tool {

namespace {

constexpr int MostVialsCounted = 255;

struct TileCount {
    int count = 0;
    int lastX = 0, lastY = 0; // the one found last, columns outer and rows inner, as play does
};

TileCount countTile(const CabinGrid& grid, TileCode tile) {
    TileCount found;
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            if (grid.bytes[static_cast<std::size_t>(gridOffset(x, y))] == tile) {
                found = {found.count + 1, x, y};
            }
        }
    }
    return found;
}

bool isPipePiece(TileCode tile) {
    return tile >= PipeH && tile <= PipeLeftUp;
}

bool pipeOrExitNextTo(const CabinGrid& grid, int x, int y) {
    constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
        const int nx = x + step[0];
        const int ny = y + step[1];
        if (!onBoard(nx, ny)) {
            continue;
        }
        const TileCode tile = grid.bytes[static_cast<std::size_t>(gridOffset(nx, ny))];
        if (isPipePiece(tile) || tile == Exit) {
            return true;
        }
    }
    return false;
}

std::string several(int count, const std::string& what, const std::string& consequence) {
    return std::to_string(count) + " " + what + " (" + consequence + ")";
}

std::vector<std::string> cabinProblems(const CabinGrid& grid) {
    std::vector<std::string> problems;
    const TileCount starts = countTile(grid, Start);
    const TileCount sources = countTile(grid, Source);
    const TileCount exits = countTile(grid, Exit);
    const TileCount vials = countTile(grid, Vial);
    if (starts.count == 0) {
        problems.push_back("no Start");
    } else if (starts.count > 1) {
        problems.push_back(several(starts.count, "Starts", "the player begins on the last one"));
    }
    if (sources.count == 0) {
        problems.push_back("no Source");
    } else if (sources.count > 1) {
        problems.push_back(several(sources.count, "Sources", "only the last one counts"));
    }
    if (exits.count == 0) {
        problems.push_back("no Exit");
    } else if (exits.count > 1) {
        problems.push_back(several(exits.count, "Exits", "only the last one counts"));
    }
    if (sources.count > 0 && !pipeOrExitNextTo(grid, sources.lastX, sources.lastY)) {
        problems.push_back("no pipe piece and no Exit next to the Source");
    }
    if (vials.count > MostVialsCounted) {
        problems.push_back(several(vials.count, "vials", "more than 255 can never all be counted"));
    }
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            const TileCode tile = grid.bytes[static_cast<std::size_t>(gridOffset(x, y))];
            if (tile > HighestTile) {
                problems.push_back("value " + std::to_string(tile) + " at (" + std::to_string(x) +
                                   ", " + std::to_string(y) + ") is not a tile");
            }
        }
    }
    return problems;
}

} // namespace

int checkCommand(const std::string& file) {
    const std::optional<LevelSetFile> set = loadLevelSetFile(file);
    if (!set) {
        return ExitUsage;
    }
    int faulty = 0;
    for (int i = 1; i <= set->contents.count; ++i) {
        const std::vector<std::string> problems =
            cabinProblems(set->contents.grids[static_cast<std::size_t>(i - 1)]);
        faulty += problems.empty() ? 0 : 1;
        for (const std::string& problem : problems) {
            std::cout << "cabin " << i << ": " << problem << "\n";
        }
    }
    std::cout << file << ": " << int{set->contents.count} << " cabins, " << faulty
              << " with problems\n";
    return faulty == 0 ? ExitOk : ExitFailed;
}

} // namespace kajuta::tool
