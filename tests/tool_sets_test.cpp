// kajuta-tool show, export, import and check.
#include "tool_test_support.h"

#include "files/level_set.h"
#include "model/cabin_text.h"

namespace kajuta::test {

namespace {

const fs::path DefaultSet = fs::path(KAJUTA_GAME_DIR) / "DANE" / "morvi.gra";

std::vector<std::string> rowsWith(const std::vector<std::pair<int, std::string>>& changes) {
    std::vector<std::string> rows(BoardRows, std::string(BoardColumns, '.'));
    for (const auto& [row, text] : changes) {
        rows[static_cast<std::size_t>(row - 1)].replace(0, text.size(), text);
    }
    return rows;
}

TEST(ToolSets, ExportThenImportGivesTheDefaultSetByteForByte) {
    TempDir dir("tool-sets");
    const ToolRun exported = runTool("export " + quoted(DefaultSet));
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const CabinTextResult parsed = parseCabinText(exported.out);
    ASSERT_FALSE(parsed.error) << *parsed.error;
    const std::vector<std::uint8_t> original = readBytes(DefaultSet);
    ASSERT_EQ(parsed.cabins.size(), original[11]);

    const fs::path copy = dir.path() / "copy.gra";
    importSet(exported.out, copy);
    // An open set read last by nobody has reserved byte 0, as the default set was written.
    EXPECT_EQ(readBytes(copy), original);
    EXPECT_EQ(runTool("export " + quoted(copy)).out, exported.out);
}

TEST(ToolSets, LockedSetRoundTripsAndItsCodeIsNeverPrinted) {
    TempDir dir("tool-sets");
    const std::string code = "Zq9k";
    const std::string text = cabinText("a", rowsWith({{1, "@.S-E"}, {2, "o"}})) + "\n" +
                             cabinText("b", rowsWith({{3, "S7"}, {4, ".E..@"}}));
    const fs::path locked = dir.path() / "locked.gra";
    importSet(text, locked, "--lock " + code);

    const std::vector<std::uint8_t> bytes = readBytes(locked);
    ASSERT_EQ(bytes.size(), 13u + 2u * 308u);
    LevelSetHeader header{};
    std::copy_n(bytes.begin() + 1, HeaderCharacters, header.begin());
    unscrambleHeader(header);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 3), "KOD");

    const ToolRun shown = runTool("show " + quoted(locked));
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find("2 cabins, locked"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("reserved byte 0"), std::string::npos) << shown.out;
    const ToolRun exported = runTool("export " + quoted(locked));
    for (const ToolRun* run : {&shown, &exported}) {
        EXPECT_EQ(run->out.find(code), std::string::npos) << run->out;
        EXPECT_EQ(run->err.find(code), std::string::npos) << run->err;
    }

    const fs::path reopened = dir.path() / "open.gra";
    importSet(exported.out, reopened);
    const std::vector<std::uint8_t> openBytes = readBytes(reopened);
    EXPECT_TRUE(std::equal(bytes.begin() + 11, bytes.end(), openBytes.begin() + 11));
    EXPECT_EQ(parseCabinText(exported.out).cabins.size(), 2u);
}

TEST(ToolSets, ShowOneCabinAndRefuseACabinThatIsNotThere) {
    const ToolRun one = runTool("show " + quoted(DefaultSet) + " 2");
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const CabinTextResult parsed = parseCabinText(one.out);
    ASSERT_EQ(parsed.cabins.size(), 1u);
    EXPECT_EQ(parsed.cabins[0].name, "2");
    const std::vector<std::uint8_t> bytes = readBytes(DefaultSet);
    EXPECT_TRUE(std::equal(parsed.cabins[0].grid.bytes.begin(), parsed.cabins[0].grid.bytes.end(),
                           bytes.begin() + 13 + 308));

    const ToolRun missing = runTool("show " + quoted(DefaultSet) + " 200");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("no cabin 200"), std::string::npos) << missing.err;
}

TEST(ToolSets, ImportRefusesBadTextLongCodesAndDamagedSetsAreReported) {
    TempDir dir("tool-sets");
    writeText(dir.path() / "bad.txt", "cabin x\n" + std::string(22, '.') + "\nshort\n");
    const ToolRun bad =
        runTool("import " + quoted(dir.path() / "bad.txt") + " " + quoted(dir.path() / "bad.gra"));
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("line 3"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(dir.path() / "bad.gra"));

    writeText(dir.path() / "good.txt", cabinText("a", rowsWith({{1, "@SE"}})));
    const ToolRun longCode = runTool("import " + quoted(dir.path() / "good.txt") + " " +
                                     quoted(dir.path() / "x.gra") + " --lock 1234567");
    EXPECT_EQ(longCode.exitCode, 2);
    EXPECT_FALSE(fs::exists(dir.path() / "x.gra"));

    std::vector<std::uint8_t> shortened = readBytes(DefaultSet);
    shortened.resize(shortened.size() - 1);
    writeText(dir.path() / "short.gra", std::string(shortened.begin(), shortened.end()));
    const ToolRun damaged = runTool("check " + quoted(dir.path() / "short.gra"));
    EXPECT_EQ(damaged.exitCode, 2);
    EXPECT_NE(damaged.err.find("read past the end"), std::string::npos) << damaged.err;
}

struct CheckCase {
    std::vector<std::pair<int, std::string>> rows;
    std::string problem; // empty: the cabin has none
};

TEST(ToolSets, CheckFindsEachMistakeOfATableOfCabins) {
    const std::vector<CheckCase> cases = {
        {{{1, "@.S-E"}}, ""},
        {{{1, "..S-E"}}, "no Start"},
        {{{1, "@.S-E"}, {5, "@"}}, "2 Starts (the player begins on the last one)"},
        {{{1, "@...-E"}}, "no Source"},
        {{{1, "@.S-"}}, "no Exit"},
        {{{1, "@.S-E"}, {9, "E"}}, "2 Exits (only the last one counts)"},
        {{{1, "@.S-E"}, {9, "S"}}, "2 Sources (only the last one counts)"},
        {{{1, "@.S.-E"}}, "no pipe piece and no Exit next to the Source"},
        {{{1, "@.SE"}}, ""},
        {{{1, "@.S-E"}, {2, "?"}}, "value 77 at (1, 2) is not a tile"},
    };
    std::string text;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        text += cabinText(std::to_string(i + 1), rowsWith(cases[i].rows));
        if (cases[i].problem.find("value 77") != std::string::npos) {
            text += "raw 1 2 77\n";
        }
    }
    std::vector<std::string> vialRows(BoardRows, std::string(BoardColumns, 'o'));
    vialRows[0].replace(0, 5, "@.S-E");
    text += cabinText("vials", vialRows);

    TempDir dir("tool-check");
    const fs::path set = dir.path() / "faulty.gra";
    importSet(text, set);
    const ToolRun run = runTool("check " + quoted(set));
    EXPECT_EQ(run.exitCode, 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string prefix = "cabin " + std::to_string(i + 1) + ": ";
        if (cases[i].problem.empty()) {
            EXPECT_EQ(run.out.find(prefix), std::string::npos) << run.out;
            continue;
        }
        EXPECT_NE(run.out.find(prefix + cases[i].problem + "\n"), std::string::npos)
            << "case " << i + 1 << "\n"
            << run.out;
    }
    EXPECT_NE(run.out.find("cabin 11: 303 vials (more than 255 can never all be counted)"),
              std::string::npos)
        << run.out;

    const fs::path clean = dir.path() / "clean.gra";
    importSet(cabinText("1", rowsWith(cases[0].rows)), clean);
    const ToolRun good = runTool("check " + quoted(clean));
    EXPECT_EQ(good.exitCode, 0) << good.out;
}

} // namespace

} // namespace kajuta::test
