// levels OUT/NAME.gra SOURCE.txt...: a shipped level set, an open set of the cabins of the
// sources in order, written by the game's own level-set writer.
#include "mkdata_commands.h"

#include "files/level_set.h"
#include "model/cabin_text.h"

#include <cstdio>
#include <filesystem>

namespace kajuta::mkdata {

namespace {

// Joins the cabins of one or more text sources into a single level-set file. buildLevelSet gathers
// them through readSource in argument order, checks the total, and only then converts and writes
// them, so a source that fails to parse leaves an earlier output untouched.
constexpr std::size_t MaximumCabins = 255;

bool readSource(const std::string& path, std::vector<TextCabin>& cabins) {
    std::string text;
    if (!mkdata::readSourceText(path, text)) {
        return false;
    }
    CabinTextResult parsed = parseCabinText(text);
    if (parsed.error) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), parsed.error->c_str());
        return false;
    }
    // Appends, so sources of 3 and 2 cabins give 5, the second source starting at index 3.
    cabins.insert(cabins.end(), parsed.cabins.begin(), parsed.cabins.end());
    return true;
}

LevelSet buildLevelSetOf(const std::vector<TextCabin>& cabins) {
    LevelSet set;
    // Leaves only the cabins pushed below, whatever a new LevelSet starts with.
    set.cabins.clear();
    for (const TextCabin& cabin : cabins) {
        set.cabins.push_back(Cabin{cabin.grid});
    }
    // The count is a single byte: 256 cabins would wrap to 0, so the caller must check the limit
    // first.
    set.cabinCount = static_cast<std::uint8_t>(cabins.size());
    return set;
}

} // namespace

int buildLevelSet(const Arguments& arguments) {
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: kajuta_mkdata levels OUT/NAME.gra SOURCE.txt...\n");
        return 2;
    }
    std::vector<TextCabin> cabins;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!readSource(arguments[i], cabins)) {
            return 1;
        }
    }
    if (cabins.empty() || cabins.size() > MaximumCabins) {
        std::fprintf(stderr, "a level set holds 1 to 255 cabins, the sources give %zu\n",
                     cabins.size());
        return 1;
    }
    // The outcome is not looked at; if the directory is still missing, the write reports it.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(arguments[0]).parent_path(), ignored);
    const WriteResult result =
        writeLevelSetFile(buildLevelSetOf(cabins), arguments[0], arguments[0], false, "");
    if (!result.written()) {
        std::fprintf(stderr, "%s\n", result.detail.c_str());
        return 1;
    }
    return 0;
}

} // namespace kajuta::mkdata
