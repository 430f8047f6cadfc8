// check: the mistakes a designer wants to know of, in the file and cabin by cabin.
#include "kajuta_tool_commands.h"
#include "kajuta_tool_common.h"

#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

namespace kajuta::tool {

namespace {

// Reads a level-set file and prints its problems and notes, with problems, not notes, deciding
// between ExitOk and ExitFailed. checkCommand first compares the file's size with the cabin count
// it states and stops there when bytes are missing, since the grids would be incomplete. Otherwise
// it loads the set, and checkCabins runs cabinFindings over each grid and merges equal findings of
// several cabins into one line. The texts double as grouping keys, so the wording of a finding
// also decides which cabins share its line.
constexpr int MostVialsCounted = 255;
constexpr std::size_t CountByte = 11; // the cabin count's place in a level-set file

struct TileCount {
    int count = 0;
    int lastX = 0, lastY = 0; // the one found last, columns outer and rows inner, as play does
};

// Cells are numbered from 1 and the last match overwrites the earlier ones: with tiles at (2, 3)
// and (3, 1) the count is 2 and the position (3, 1), the later column. The position stays (0, 0)
// when there is no match, so callers look at count first.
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

// This relies on the pipe codes lying together between PipeH and PipeLeftUp; a tile of another
// kind given a code in that span would count as a piece.
bool isPipePiece(TileCode tile) {
    return tile >= PipeH && tile <= PipeLeftUp;
}

std::string bytesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string several(int count, const std::string& what, const std::string& consequence) {
    return std::to_string(count) + " " + what + " (" + consequence + ")";
}

// What check finds in a cabin. A problem makes the cabin unplayable or unsolvable whatever
// the player does; a note is worth a look but the cabin can still be played and solved.
// Cells that hold no tile are counted, so that repeats over many cabins fit in one line.
struct Findings {
    std::vector<std::string> problems;
    std::vector<std::string> notes;
    int cellsWithoutTile = 0;
    std::string firstCellWithoutTile; // "77 at (1, 2)"
};

bool hasPipePiece(const CabinGrid& grid) {
    return std::any_of(grid.bytes.begin(), grid.bytes.end(), isPipePiece);
}

bool exitNextTo(const CabinGrid& grid, int x, int y) {
    constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
        const int nx = x + step[0];
        const int ny = y + step[1];
        if (onBoard(nx, ny) && grid.bytes[static_cast<std::size_t>(gridOffset(nx, ny))] == Exit) {
            return true;
        }
    }
    return false;
}

void findCellsWithoutTile(const CabinGrid& grid, Findings& found) {
    for (int x = 1; x <= BoardColumns; ++x) {
        for (int y = 1; y <= BoardRows; ++y) {
            const TileCode tile = grid.bytes[static_cast<std::size_t>(gridOffset(x, y))];
            if (tile <= HighestTile) {
                continue;
            }
            // The old value is tested before it goes up, so only the first cell in column order is
            // described, while the rest are just counted.
            if (found.cellsWithoutTile++ == 0) {
                found.firstCellWithoutTile = std::to_string(tile) + " at (" + std::to_string(x) +
                                             ", " + std::to_string(y) + ")";
            }
        }
    }
}

Findings cabinFindings(const CabinGrid& grid) {
    Findings found;
    const TileCount starts = countTile(grid, Start);
    const TileCount sources = countTile(grid, Source);
    const TileCount exits = countTile(grid, Exit);
    const TileCount vials = countTile(grid, Vial);
    // A missing tile is a problem, a repeated one only a note, because play then settles on the
    // last one found.
    if (starts.count == 0) {
        found.problems.push_back("no Start (the cabin cannot be entered)");
    } else if (starts.count > 1) {
        found.notes.push_back(several(starts.count, "Starts", "the player begins on the last one"));
    }
    if (sources.count == 0) {
        found.problems.push_back("no Source (the pipe never connects)");
    } else if (sources.count > 1) {
        found.notes.push_back(several(sources.count, "Sources", "only the last one counts"));
    }
    if (exits.count == 0) {
        found.problems.push_back("no Exit (the cabin can never be solved)");
    } else if (exits.count > 1) {
        found.notes.push_back(several(exits.count, "Exits", "only the last one counts"));
    }
    // Pieces can be pushed and blown up but never made: without one, only an Exit right
    // next to the Source can ever be reached by the pipe.
    if (sources.count > 0 && exits.count > 0 && !hasPipePiece(grid) &&
        !exitNextTo(grid, sources.lastX, sources.lastY)) {
        // Both counts are above 0 here, so a missing Source or Exit, reported above, does not
        // bring a second finding, and the last Source has a real position.
        found.problems.push_back("no pipe piece and no Exit next to the Source (the pipe can "
                                 "never reach the Exit)");
    }
    if (vials.count > MostVialsCounted) {
        found.problems.push_back(
            several(vials.count, "vials", "more than 255 can never all be counted"));
    }
    // These go into fields of their own rather than into problems, as checkCabins adds them up
    // over the whole set before it makes a text.
    findCellsWithoutTile(grid, found);
    return found;
}

// Findings of the same text over several cabins, in the order of their first appearance.
class GroupedFindings {
  public:
    // Texts are compared whole, so "2 Starts" and "3 Starts" give separate lines. Cabins have to
    // arrive in rising order, since cabinList sees a run only where a number directly follows its
    // predecessor.
    void add(const std::string& text, int cabin) {
        for (Group& group : groups_) {
            if (group.text == text) {
                group.cabins.push_back(cabin);
                return;
            }
        }
        groups_.push_back({text, {cabin}});
    }
    void print(const std::string& prefix) const {
        for (const Group& group : groups_) {
            std::cout << prefix << cabinList(group.cabins) << ": " << group.text << "\n";
        }
    }

  private:
    struct Group {
        std::string text;
        std::vector<int> cabins;
    };
    // "cabin 3", or "cabins 1-4, 7, 9-10".
    static std::string cabinList(const std::vector<int>& cabins) {
        std::string list = cabins.size() == 1 ? "cabin " : "cabins ";
        // Each round takes one run and continues behind it. For 1, 2, 3, 4, 7, 9, 10 the first
        // round moves last from 0 to 3 and writes 1-4, the next starts at index 4 and writes 7
        // alone, and the third goes from index 5 to 6 and writes 9-10.
        for (std::size_t i = 0; i < cabins.size();) {
            std::size_t last = i;
            while (last + 1 < cabins.size() && cabins[last + 1] == cabins[last] + 1) {
                ++last;
            }
            list += (i == 0 ? "" : ", ") + std::to_string(cabins[i]);
            if (last > i) {
                list += "-" + std::to_string(cabins[last]);
            }
            i = last + 1;
        }
        return list;
    }
    std::vector<Group> groups_;
};

std::string cellsWithoutTileText(int cells, const std::string& first, int firstCabin,
                                 bool oneCabin) {
    if (cells == 1) {
        return "1 cell holds a value that is not a tile: " + first;
    }
    // The cabin of the first cell is left out when there is only one, as print puts its number
    // before the text.
    return std::to_string(cells) + " cells hold values that are not tiles (the first: " + first +
           (oneCabin ? "" : " in cabin " + std::to_string(firstCabin)) + ")";
}

// What is wrong with the file as a whole: its size against its count, no cabins at all.
std::vector<std::string> sizeProblems(std::size_t size, std::size_t count) {
    if (size < LevelSetPrefixBytes) {
        return {"only " + bytesText(size) + ", fewer than the " +
                std::to_string(LevelSetPrefixBytes) +
                " of the header and the count (the game reports the set as damaged)"};
    }
    const std::size_t needed = LevelSetPrefixBytes + GridBytes * count;
    const std::string sizes = bytesText(size) + " where " + std::to_string(count) +
                              " cabins take " + std::to_string(LevelSetPrefixBytes) + " + " +
                              std::to_string(GridBytes) + " x " + std::to_string(count) + " = " +
                              std::to_string(needed);
    if (size < needed) {
        return {sizes + ": " + bytesText(needed - size) +
                " missing (the game reports the set as damaged)"};
    }
    std::vector<std::string> problems;
    if (size > needed) {
        problems.push_back(sizes + ": " + bytesText(size - needed) +
                           " after the last cabin (not a level set, or a damaged one)");
    }
    // A count of 0 makes needed equal to the prefix alone, so a file of just that length passes
    // the size tests and is caught here; with extra bytes it gets both problems.
    if (count == 0) {
        problems.push_back("no cabins (the game plays one empty cabin)");
    }
    return problems;
}

std::vector<std::string> headerNotes(const LevelSetHeader& header) {
    const bool open = header[0] == 'N' && header[1] == 'I' && header[2] == 'E';
    if (!open && !lockedHeader(header)) {
        return {"the header marks the set neither open nor locked (F5 in the editor reads "
                "nothing from it)"};
    }
    if (lockedHeader(header) && header[3] > EditCodeMaximum) {
        return {"the edit code is " + std::to_string(header[3]) +
                " characters long (F5 in the editor can never open the set)"};
    }
    return {};
}

// The findings of every cabin, repeats grouped.
struct CabinsReport {
    GroupedFindings problems;
    GroupedFindings notes;
    int faulty = 0;
    int noted = 0;
};

CabinsReport checkCabins(const LevelSetContents& contents) {
    CabinsReport report;
    int cellsWithoutTile = 0;
    std::string firstCellWithoutTile;
    int firstCabinWithoutTile = 0;
    std::vector<int> cabinsWithoutTile;
    for (int i = 1; i <= contents.count; ++i) {
        const Findings found = cabinFindings(contents.grids[static_cast<std::size_t>(i - 1)]);
        for (const std::string& problem : found.problems) {
            report.problems.add(problem, i);
        }
        for (const std::string& note : found.notes) {
            report.notes.add(note, i);
        }
        if (found.cellsWithoutTile > 0) {
            if (cellsWithoutTile == 0) {
                firstCellWithoutTile = found.firstCellWithoutTile;
                firstCabinWithoutTile = i;
            }
            cellsWithoutTile += found.cellsWithoutTile;
            cabinsWithoutTile.push_back(i);
        }
        // A cabin counts once however many problems it has, and cells without a tile count here
        // too although they are not in found.problems.
        report.faulty += found.problems.empty() && found.cellsWithoutTile == 0 ? 0 : 1;
        report.noted += found.notes.empty() ? 0 : 1;
    }
    // The text holds the total, so it can only be made after the loop. With 3 such cells in cabin
    // 2 and 1 in cabin 3, both get the same text about 4 cells and print as cabins 2-3. With none,
    // the loop below adds nothing and the text goes unused.
    const std::string text =
        cellsWithoutTileText(cellsWithoutTile, firstCellWithoutTile, firstCabinWithoutTile,
                             cabinsWithoutTile.size() == 1);
    for (int cabin : cabinsWithoutTile) {
        report.problems.add(text, cabin);
    }
    return report;
}

std::string plural(std::size_t count, const std::string& what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

void printSummary(const std::string& file, std::size_t count, const CabinsReport& cabins,
                  std::size_t fileProblems, bool fileNoted) {
    std::cout << file << ": " << count << " cabins, " << cabins.faulty << " with problems";
    if (fileProblems > 0) {
        std::cout << "; " << plural(fileProblems, "problem") << " of the file itself";
    }
    if (cabins.noted > 0) {
        std::cout << "; notes on " << plural(static_cast<std::size_t>(cabins.noted), "cabin");
    }
    if (fileNoted) {
        std::cout << "; a note on the file";
    }
    std::cout << "\n";
}

} // namespace

int checkCommand(const std::string& file) {
    std::uint64_t size = 0;
    const std::optional<Bytes> bytes = tryReadHostFile(file, LevelSetLargestBytes, &size);
    if (!bytes) {
        std::cerr << (std::filesystem::exists(file) ? "cannot read the file " : "file not found: ")
                  << file << "\n";
        return ExitUsage;
    }
    // The size is tested before the index, so a file too short to hold the count is taken as one
    // of 0 cabins.
    const std::size_t count = bytes->size() >= LevelSetPrefixBytes ? (*bytes)[CountByte] : 0;
    const std::vector<std::string> fileProblems = sizeProblems(size, count);
    for (const std::string& problem : fileProblems) {
        std::cout << file << ": " << problem << "\n";
    }
    // With the count at 0 for a file shorter than the prefix, this one test covers both kinds of
    // short file. A file with bytes left over goes on, and its cabins are checked in spite of the
    // problem printed above.
    if (bytes->size() < LevelSetPrefixBytes + GridBytes * count) {
        std::cout << file << ": unreadable for the game, no cabin checked\n";
        return ExitFailed;
    }
    const std::optional<LevelSetFile> set = loadLevelSetFile(file);
    if (!set) {
        return ExitUsage;
    }
    const CabinsReport cabins = checkCabins(set->contents);
    cabins.problems.print("");
    const std::vector<std::string> setNotes = headerNotes(set->contents.header);
    for (const std::string& note : setNotes) {
        std::cout << "note: " << file << ": " << note << "\n";
    }
    cabins.notes.print("note: ");
    printSummary(file, count, cabins, fileProblems.size(), !setNotes.empty());
    // faulty already includes cabins with cells that hold no tile. Notes have no part in this, so
    // a set with two Starts in a cabin and nothing else to report ends with ExitOk.
    return cabins.faulty == 0 && fileProblems.empty() ? ExitOk : ExitFailed;
}

} // namespace kajuta::tool
