// kajuta-tool show, export, import and check.
#include "tool_test_support.h"

#include "files/level_set.h"
#include "model/cabin_text.h"

#include <algorithm>

namespace kajuta::test {

namespace {

// Runs kajuta-tool as a separate program on level sets and compares its exit code, its printed
// text and the bytes it writes. Most sets start as cabin text, go through import into a temporary
// directory and come back through show, export or check; the rest are the default set, whole or
// altered byte by byte. The byte tests rest on one layout: 13 bytes of head, with the cabin count
// in byte 11, then 308 bytes for each cabin. Exit code 2 stands for a command that was refused,
// and 1 for a check that found problems.
const fs::path DefaultSet = fs::path(KAJUTA_GAME_DIR) / "DANE" / "morvi.gra";

// Builds an empty board of dots and lays each text over the start of its row. Rows count from 1,
// so {2, "o"} changes rows[1], and a row number of 0 would index out of range. A text must not be
// longer than BoardColumns, since replace() would then lengthen the row.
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
    // The message is evaluated only when the assertion fails, so the optional is dereferenced only
    // when it holds an error.
    ASSERT_FALSE(parsed.error) << *parsed.error;
    const std::vector<std::uint8_t> original = readBytes(DefaultSet);
    ASSERT_EQ(parsed.cabins.size(), original[11]);

    const fs::path copy = dir.path() / "copy.gra";
    importSet(exported.out, copy);
    // An open set read last by nobody has reserved byte 0, as the default set was written.
    EXPECT_EQ(readBytes(copy), original);
    // The two paths differ, so equal output also shows that export does not print the file's name.
    EXPECT_EQ(runTool("export " + quoted(copy)).out, exported.out);
}

TEST(ToolSets, LockedSetRoundTripsAndItsCodeIsNeverPrinted) {
    TempDir dir("tool-sets");
    const std::string code = "Zq9k";
    // The blank line between the two cabins is part of what import must accept.
    const std::string text = cabinText("a", rowsWith({{1, "@.S-E"}, {2, "o"}})) + "\n" +
                             cabinText("b", rowsWith({{3, "S7"}, {4, ".E..@"}}));
    const fs::path locked = dir.path() / "locked.gra";
    importSet(text, locked, "--lock " + code);

    const std::vector<std::uint8_t> bytes = readBytes(locked);
    // Two cabins give 13 + 616 = 629 bytes: locking changes the head but adds nothing to the size.
    ASSERT_EQ(bytes.size(), 13u + 2u * 308u);
    LevelSetHeader header{};
    // The header characters start at byte 1, after the reserved byte. They are stored scrambled,
    // so the mark of a locked set can be read only after unscrambleHeader has changed the copy in
    // place.
    std::copy_n(bytes.begin() + 1, HeaderCharacters, header.begin());
    unscrambleHeader(header);
    EXPECT_EQ(std::string(header.begin(), header.begin() + 3), "KOD");

    const ToolRun shown = runTool("show " + quoted(locked));
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find("2 cabins, locked"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("reserved byte 0"), std::string::npos) << shown.out;
    const ToolRun exported = runTool("export " + quoted(locked));
    // Both output streams of both commands are searched, because a code that slipped into an error
    // message would be shown just the same.
    for (const ToolRun* run : {&shown, &exported}) {
        EXPECT_EQ(run->out.find(code), std::string::npos) << run->out;
        EXPECT_EQ(run->err.find(code), std::string::npos) << run->err;
    }

    const fs::path reopened = dir.path() / "open.gra";
    // No --lock is given here, so the exported text alone decides what the new set holds.
    importSet(exported.out, reopened);
    const std::vector<std::uint8_t> openBytes = readBytes(reopened);
    // The comparison starts at the count in byte 11. The reserved byte and the header before it
    // are left out, since the header depends on the lock.
    EXPECT_TRUE(std::equal(bytes.begin() + 11, bytes.end(), openBytes.begin() + 11));
    EXPECT_EQ(parseCabinText(exported.out).cabins.size(), 2u);
}

TEST(ToolSets, ShowOneCabinAndRefuseACabinThatIsNotThere) {
    const ToolRun one = runTool("show " + quoted(DefaultSet) + " 2");
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // What show prints for a single cabin is itself cabin text, so the import parser can read it
    // back.
    const CabinTextResult parsed = parseCabinText(one.out);
    ASSERT_EQ(parsed.cabins.size(), 1u);
    EXPECT_EQ(parsed.cabins[0].name, "2");
    const std::vector<std::uint8_t> bytes = readBytes(DefaultSet);
    // Cabin 2 follows the head and one whole cabin, at byte 13 + 308 = 321. The grid keeps its
    // cells in the order of the file, so the bytes compare directly.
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
    // A refused import must leave no file behind, not even a partial one.
    EXPECT_FALSE(fs::exists(dir.path() / "bad.gra"));

    writeText(dir.path() / "good.txt", cabinText("a", rowsWith({{1, "@SE"}})));
    // The text is valid here, so only the seven-character code can be the reason for the refusal.
    const ToolRun longCode = runTool("import " + quoted(dir.path() / "good.txt") + " " +
                                     quoted(dir.path() / "x.gra") + " --lock 1234567");
    EXPECT_EQ(longCode.exitCode, 2);
    EXPECT_FALSE(fs::exists(dir.path() / "x.gra"));

    const ToolRun missing = runTool("check " + quoted(dir.path() / "none.gra"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("file not found"), std::string::npos) << missing.err;
}

// The last line of a text.
std::string lastLine(const std::string& text) {
    // A closing newline is left out of the line, and the search for the previous one starts before
    // it. For "a\nb\n", end is 3, rfind from 2 finds 1, and substr(2, 1) gives "b". Without an
    // earlier newline start is npos, and start + 1 wraps to 0, so the length is still right.
    const std::size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start + 1));
}

struct FileCheckCase {
    std::string label;
    std::vector<std::uint8_t> bytes;
    std::string problem; // a line of the report holds it
};

// The file as a whole: its size must be 13 + 308 x count, and it must hold a cabin. The game
// still reads such files as it always has; check calls them problems.
TEST(ToolSets, CheckReportsTheSizeAndTheCountOfTheFileAsProblems) {
    const std::vector<std::uint8_t> set = readBytes(DefaultSet);
    std::vector<std::uint8_t> longer = set;
    longer.insert(longer.end(), 5, 0);
    std::vector<std::uint8_t> shorter = set;
    shorter.pop_back();
    // Only the head is kept and its count set to 0. The size is then exactly 13 + 308 x 0, so the
    // missing cabins are the one thing to report.
    std::vector<std::uint8_t> empty(set.begin(), set.begin() + 13);
    empty[11] = 0;
    const std::vector<std::uint8_t> program = readBytes(KAJUTA_TOOL);
    const std::vector<FileCheckCase> cases = {
        {"trailing bytes", longer, "5 bytes after the last cabin"},
        {"missing byte", shorter, "1 byte missing (the game reports the set as damaged)"},
        {"tiny file", {1, 2, 3, 4, 5}, "only 5 bytes, fewer than the 13"},
        {"no cabins", empty, "no cabins (the game plays one empty cabin)"},
        {"a program", std::vector<std::uint8_t>(program.begin(), program.begin() + 5000),
         "5000 bytes where "},
    };
    TempDir dir("tool-check-file");
    for (const FileCheckCase& c : cases) {
        const fs::path file = dir.path() / "set.gra";
        // Building the string from a range keeps zero bytes, which a C string would end at.
        writeText(file, std::string(c.bytes.begin(), c.bytes.end()));
        const ToolRun run = runTool("check " + quoted(file));
        EXPECT_EQ(run.exitCode, 1) << c.label << "\n" << run.out << run.err;
        const std::size_t found = run.out.find(c.problem);
        ASSERT_NE(found, std::string::npos) << c.label << "\n" << run.out;
        // Steps back from the problem to the start of its line, which must begin with the file's
        // path and not with a cabin's number. The 2 in the length is for ": ".
        const std::size_t lineStart = run.out.rfind('\n', found);
        EXPECT_EQ(run.out.compare(lineStart == std::string::npos ? 0 : lineStart + 1,
                                  file.string().size() + 2, file.string() + ": "),
                  0)
            << c.label << ": the problem is the file's\n"
            << run.out;
        EXPECT_EQ(lastLine(run.out).rfind(file.string() + ": ", 0), 0u) << c.label << "\n"
                                                                        << run.out;
    }
}

// A set damaged all over says each kind of problem once, with the cabins it holds for, and
// ends with the summary.
TEST(ToolSets, CheckGroupsRepeatsOfABadlyDamagedSet) {
    std::vector<std::uint8_t> set = readBytes(DefaultSet);
    // The head stays as it was, so the set still counts 30 cabins, and all 30 x 308 = 9240 cells
    // hold a value that is no tile.
    std::fill(set.begin() + 13, set.end(), 99);
    TempDir dir("tool-check-damaged");
    const fs::path file = dir.path() / "damaged.gra";
    writeText(file, std::string(set.begin(), set.end()));
    const ToolRun run = runTool("check " + quoted(file));
    EXPECT_EQ(run.exitCode, 1);
    const std::string expected[] = {
        "cabins 1-30: no Start (the cabin cannot be entered)\n",
        "cabins 1-30: no Source (the pipe never connects)\n",
        "cabins 1-30: no Exit (the cabin can never be solved)\n",
        "cabins 1-30: 9240 cells hold values that are not tiles (the first: 99 at (1, 1) in "
        "cabin 1)\n",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
    // Four grouped lines and the summary make five; a problem repeated for each cabin would raise
    // the number.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 5) << run.out;
    EXPECT_EQ(lastLine(run.out), file.string() + ": 30 cabins, 30 with problems");
}

// None means that no line may name the cabin, Problem makes check exit with 1, and Note is printed
// with "note: " in front and does not fail the check by itself.
enum class Finding { None, Problem, Note };

// The rows are those rowsWith takes, and the text is the whole rest of the report line after
// "cabin N: ".
struct CheckCase {
    std::vector<std::pair<int, std::string>> rows;
    Finding kind;
    std::string text;
};

TEST(ToolSets, CheckFindsEachMistakeOfATableOfCabins) {
    const std::vector<CheckCase> cases = {
        {{{1, "@.S-E"}}, Finding::None, ""},
        {{{1, "..S-E"}}, Finding::Problem, "no Start (the cabin cannot be entered)"},
        {{{1, "@.S-E"}, {5, "@"}}, Finding::Note, "2 Starts (the player begins on the last one)"},
        {{{1, "@...-E"}}, Finding::Problem, "no Source (the pipe never connects)"},
        {{{1, "@.S-"}}, Finding::Problem, "no Exit (the cabin can never be solved)"},
        {{{1, "@.S-E"}, {9, "E"}}, Finding::Note, "2 Exits (only the last one counts)"},
        {{{1, "@.S-E"}, {9, "S"}}, Finding::Note, "2 Sources (only the last one counts)"},
        {{{1, "@.S..E"}},
         Finding::Problem,
         "no pipe piece and no Exit next to the Source (the pipe can never reach the Exit)"},
        // A piece away from the Source can be pushed next to it: no problem.
        {{{1, "S.7@"}, {2, ".LE."}}, Finding::None, ""},
        {{{1, "@.SE"}}, Finding::None, ""},
        {{{1, "@.S-E"}, {2, "?"}},
         Finding::Problem,
         "1 cell holds a value that is not a tile: 77 at (1, 2)"},
    };
    // Cabin number, counted from 1, of the case with the '?' cell. It must move along when a case
    // is added before it, because the raw line belongs to the cabin text just written.
    constexpr int ValueCase = 11;
    std::string text;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        text += cabinText(std::to_string(i + 1), rowsWith(cases[i].rows));
        if (i + 1 == ValueCase) {
            // Column 1, row 2, value 77: the place of the '?' in that case's second row.
            text += "raw 1 2 77\n";
        }
    }
    // All 308 cells are vials, then five give way to a solvable row, which leaves 303. That row
    // keeps the missing-tile problems out of this cabin's report.
    std::vector<std::string> vialRows(BoardRows, std::string(BoardColumns, 'o'));
    vialRows[0].replace(0, 5, "@.S-E");
    text += cabinText("vials", vialRows);

    TempDir dir("tool-check");
    const fs::path set = dir.path() / "faulty.gra";
    importSet(text, set);
    const ToolRun run = runTool("check " + quoted(set));
    EXPECT_EQ(run.exitCode, 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The colon keeps cabin 1 from matching the lines of cabins 10 to 12.
        const std::string cabin = "cabin " + std::to_string(i + 1) + ": ";
        const std::string line =
            (cases[i].kind == Finding::Note ? "note: " : "") + cabin + cases[i].text + "\n";
        if (cases[i].kind == Finding::None) {
            EXPECT_EQ(run.out.find(cabin), std::string::npos) << "case " << i + 1 << "\n"
                                                              << run.out;
            continue;
        }
        EXPECT_NE(run.out.find(line), std::string::npos) << "case " << i + 1 << "\n" << run.out;
    }
    EXPECT_NE(run.out.find("cabin 12: 303 vials (more than 255 can never all be counted)"),
              std::string::npos)
        << run.out;
    // Cabins 2, 4, 5, 8, 11 and the vials have problems, and 3, 6 and 7 have notes. A new case in
    // the table changes these totals.
    EXPECT_EQ(lastLine(run.out), set.string() + ": 12 cabins, 6 with problems; notes on 3 cabins");

    // Notes alone do not fail the check.
    const fs::path noted = dir.path() / "noted.gra";
    importSet(cabinText("1", rowsWith(cases[2].rows)), noted);
    EXPECT_EQ(runTool("check " + quoted(noted)).exitCode, 0);

    const fs::path clean = dir.path() / "clean.gra";
    importSet(cabinText("1", rowsWith(cases[0].rows)), clean);
    const ToolRun good = runTool("check " + quoted(clean));
    EXPECT_EQ(good.exitCode, 0) << good.out;
}

// Paths are the shell's: MINE.gra is not mine.gra, and no file is replaced without --force,
// not even through a dangling symbolic link.
TEST(ToolSets, ImportTakesPathsAsGivenAndReplacesOnlyWithForce) {
    TempDir dir("tool-sets");
    const fs::path one = dir.path() / "one.txt";
    const fs::path two = dir.path() / "two.txt";
    writeText(one, walledCabin("one", {{2, 2, "@SE"}}));
    writeText(two, walledCabin("two", {{2, 2, "@SE"}}) + walledCabin("three", {{2, 2, "@SE"}}));
    // The extra options are put directly before the quoted text path, so they must end with a
    // space.
    const auto import = [&](const fs::path& text, const std::string& file,
                            const std::string& extra = "") {
        return runTool("import " + extra + quoted(text) + " " + quoted(dir.path() / file));
    };
    ASSERT_EQ(import(one, "mine.gra").exitCode, 0);
    const Bytes mine = readBytes(dir.path() / "mine.gra");

    const ToolRun upper = import(two, "MINE.gra");
    EXPECT_EQ(upper.exitCode, 0) << upper.err;
    EXPECT_EQ(readBytes(dir.path() / "mine.gra"), mine);
    // Two cabins make 629 bytes where one makes 321, so the size shows that the second text went
    // to the upper-case name. This needs a file system that tells the two names apart.
    EXPECT_EQ(readBytes(dir.path() / "MINE.gra").size(), 13u + 2 * 308);

    const ToolRun again = import(two, "mine.gra");
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("already exists; give --force to replace it"), std::string::npos)
        << again.err;
    EXPECT_EQ(readBytes(dir.path() / "mine.gra"), mine);
    EXPECT_EQ(import(two, "mine.gra", "--force ").exitCode, 0);
    EXPECT_EQ(readBytes(dir.path() / "mine.gra"), readBytes(dir.path() / "MINE.gra"));

    // The link's target does not exist, so a test that follows links would find nothing there.
    // Import must refuse all the same and must not create the target.
    fs::create_symlink(dir.path() / "elsewhere.gra", dir.path() / "link.gra");
    EXPECT_EQ(import(one, "link.gra").exitCode, 2);
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere.gra"));

    // With only mine.gra left, the reading commands must report the upper-case name as missing and
    // not fall back to the other one.
    fs::remove(dir.path() / "MINE.gra");
    for (const char* command : {"check ", "show ", "export "}) {
        const ToolRun run = runTool(command + quoted(dir.path() / "MINE.gra"));
        EXPECT_EQ(run.exitCode, 2) << command;
        EXPECT_NE(run.err.find("file not found"), std::string::npos) << command << run.err;
    }
}

// A sparse file of gigabytes is judged by its size; the tool reads no more of it than a level
// set can hold, so it runs in a fraction of the memory the file would take.
TEST(ToolSets, AHugeFileIsJudgedByItsSizeWithoutReadingIt) {
    TempDir dir("tool-sets");
    const fs::path huge = dir.path() / "huge.gra";
    writeText(huge, "");
    // Growing the empty file makes it read as zeros throughout, so its count byte is 0 and check
    // speaks of 0 cabins. The size is 8 x 2^30 = 8589934592 bytes.
    fs::resize_file(huge, 8ull << 30);
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit; // the sanitizer's shadow memory takes more than any limit
#else
    // The shell counts this limit in KiB, so the tool gets about 1 GB of address space, roughly an
    // eighth of the file. Loading the whole file would fail.
    const std::string limit = "ulimit -v 1000000 && ";
#endif
    // ulimit is built into the shell and holds for the programs it starts, so the limit and the
    // tool must run in one shell command.
    const std::string tool = limit + "'" + KAJUTA_TOOL + "' ";
    const RunResult check = runShell(tool + "check " + quoted(huge));
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find("8589934592 bytes where 0 cabins take"), std::string::npos)
        << check.output;
    const RunResult show = runShell(tool + "show " + quoted(huge));
    // Show does not judge the size: the same file that fails check is shown as a set without
    // cabins.
    EXPECT_EQ(show.exitCode, 0) << show.output;
    EXPECT_NE(show.output.find("0 cabins"), std::string::npos) << show.output;
}

} // namespace

} // namespace kajuta::test
