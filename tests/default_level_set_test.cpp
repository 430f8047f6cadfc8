/*
 * Compares the shipped .gra files byte for byte with the cabins parsed from their text sources,
 * then runs the real program to see how it starts with its default set missing, cut short or
 * intact. The first test reads files only; the second gives each run its own game directory, so
 * damage done for one cannot reach the next.
 */
#include "files/level_set.h"

#include "files_fixture.h"

namespace kajuta::test {
namespace {

int countTiles(const CabinGrid& grid, TileCode tile) {
    return static_cast<int>(std::count(grid.bytes.begin(), grid.bytes.end(), tile));
}

TEST(DefaultLevelSet, TheBuiltFilesHoldTheCabinsOfTheirTextSources) {
    for (const std::string set : {"morvi", "mistrz"}) {
        const CabinTextResult parsed = shippedLevelSetText(set);
        ASSERT_FALSE(parsed.error.has_value()) << set << ": " << *parsed.error;
        const Bytes file = readBytes(fs::path(KAJUTA_GAME_DIR) / "DANE" / (set + ".gra"));
        // A file is 13 bytes of header followed by 308 per cabin (22 columns by 14 rows), so two
        // cabins make 629. Fatal, since the comparison below would otherwise read past the end.
        ASSERT_EQ(file.size(), 13u + 308u * parsed.cabins.size()) << set;
        EXPECT_EQ(file[11], parsed.cabins.size()) << set;
        for (std::size_t i = 0; i < parsed.cabins.size(); ++i) {
            const CabinGrid& grid = parsed.cabins[i].grid;
            // Cabin i starts at 13 + 308 * i: the first at byte 13, the second at 321.
            EXPECT_TRUE(std::equal(grid.bytes.begin(), grid.bytes.end(),
                                   file.begin() + 13 + 308 * static_cast<long>(i)))
                << set << ": " << parsed.cabins[i].name;
            EXPECT_EQ(countTiles(grid, Start), 1) << parsed.cabins[i].name;
            EXPECT_EQ(countTiles(grid, Source), 1) << parsed.cabins[i].name;
            EXPECT_EQ(countTiles(grid, Exit), 1) << parsed.cabins[i].name;
        }
    }
}

TEST(DefaultLevelSet, StartUpStopsNamingAMissingOrDamagedDefaultLevelSet) {
    GameDir missing;
    fs::remove(missing.path() / "DANE" / "morvi.gra");
    RunResult result = runProgram(missing.path(), "Enter Esc\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("Runtime error 2"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("morvi.gra"), std::string::npos) << result.output;

    GameDir damaged;
    const Bytes whole = readBytes(damaged.path() / "DANE" / "morvi.gra");
    // Dropping one byte leaves the last cabin a cell short while the count in the header still
    // promises it whole.
    writeText(damaged.path() / "DANE" / "morvi.gra", std::string(whole.begin(), whole.end() - 1));
    result = runProgram(damaged.path(), "Enter Esc\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("Runtime error 100"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("morvi.gra"), std::string::npos) << result.output;

    // The control run: the same keys with an untouched set must exit with 0, which ties the two
    // failures above to the file and not to the script.
    GameDir sound;
    result = runProgram(sound.path(), "Enter Esc\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

} // namespace
} // namespace kajuta::test
