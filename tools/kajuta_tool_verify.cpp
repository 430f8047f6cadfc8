// verify: plays a level set in the real game headless with solution fragments, and judges
// cabin by cabin whether the game moved on to the next cabin.
#include "kajuta_tool_commands.h"
#include "kajuta_tool_common.h"
#include "kajuta_tool_game.h"

#include "controls/keyscript.h"
#include "model/board_screen.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kajuta::tool {

namespace fs = std::filesystem;

namespace {

// findKeysToMenu tries 0 to 3 presses, so at most four runs of the game.
constexpr int MostTitleKeys = 3;
constexpr unsigned ProbeLingerMs = 50;
// Long enough for the spiral wipe, the next set-up and the longest pull of its set-up.
constexpr unsigned MoveOnLingerMs = 5000;
// The limit includes the sentinel cabin, which leaves 254 for the cabins to be judged.
constexpr int MostCabins = 255;

// The board and the cabin number of the status panel (its rows above the vials).
constexpr int NumberLeft = 280, NumberTop = 330, NumberRight = 400, NumberBottom = 359;

// A small cabin put behind the last real one. The harness recognises a solved cabin by the next
// one appearing, so the last needs a successor as well.
CabinGrid sentinelCabin() {
    CabinGrid grid;
    grid.bytes[static_cast<std::size_t>(gridOffset(1, 1))] = Start;
    grid.bytes[static_cast<std::size_t>(gridOffset(3, 1))] = Source;
    grid.bytes[static_cast<std::size_t>(gridOffset(4, 1))] = Exit;
    return grid;
}

// Returns the program's exit code, or -1 when it could not be forked or waited for, or was ended
// by a signal. 127 can mean that the program could not be started.
int runAndWait(const std::vector<std::string>& arguments, const std::string& logFile) {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // Each run empties the log first. If it cannot be opened, the game writes to the tool's
        // own output instead.
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const std::string& argument : arguments) {
            // execv wants pointers to non-const characters but does not change them. The strings
            // belong to `arguments`, which outlives the call.
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without flushing the output buffers copied
        // from the parent, which would otherwise be printed twice.
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the first character after blanks counts on each line. Fragments are joined into one script,
// where a time counted from the start of the script would not fit a cabin reached later.
bool holdsAbsoluteTimes(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '@') {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> readFragment(const std::string& hostFile) {
    bool tooLarge = false;
    std::string reason;
    const std::optional<Bytes> bytes =
        readHostStream(hostFile, LargestKeyScriptBytes, tooLarge, reason);
    if (!bytes || tooLarge) {
        std::cerr << hostFile << ": "
                  << (bytes ? "a key script holds at most 64 MiB"
                            : "cannot read the key script: " + reason)
                  << "\n";
        return std::nullopt;
    }
    std::string text(bytes->begin(), bytes->end());
    // Parsed only to find errors; what the harness plays is the text itself.
    const ParsedScript parsed = parseKeyScript(text);
    if (parsed.error) {
        std::cerr << hostFile << ":" << parsed.error->line << ": " << parsed.error->message << "\n";
        return std::nullopt;
    }
    if (holdsAbsoluteTimes(text)) {
        std::cerr << hostFile << ": a fragment gives its times with \"+D\" lines, not \"@T\"\n";
        return std::nullopt;
    }
    // Without the line end, the last line of one fragment would run into the first of the next:
    // "+5 Enter" and "+100 Enter" would become "+5 Enter+100 Enter".
    if (!text.empty() && text.back() != '\n') {
        text.push_back('\n');
    }
    return text;
}

// Works on a copy of the game directory, so that installCabins replaces the level set there and
// not in the player's data. Failures are printed and leave ready_ unset, so callers must ask
// ready() before using the harness.
GameHarness::GameHarness(const GameOptions& options) {
    binary_ = options.kajutaBinary.empty() ? (fs::path(toolDirectory()) / "kajuta").string()
                                           : absolutePath(options.kajutaBinary);
    const std::string data = gameDirectory(options.dataDirectory);
    if (access(binary_.c_str(), X_OK) != 0) {
        std::cerr << binary_ << ": the game program is not there (--kajuta)\n";
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "kajuta-tool-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "cannot make a temporary game directory\n";
        return;
    }
    // Stored before the copy starts, so the destructor also removes a copy that broke off halfway.
    directory_ = pattern;
    std::error_code error;
    fs::copy(data, directory_, fs::copy_options::recursive, error);
    if (error) {
        std::cerr << data << ": cannot copy the game directory: " << error.message() << "\n";
        return;
    }
    // Comes last because the probing runs need the copied directory.
    ready_ = findKeysToMenu();
}

GameHarness::~GameHarness() {
    if (!directory_.empty()) {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }
}

// Keeps the grids with the sentinel appended, because reachesCabinAfter later draws its expected
// screen from the same list. Must succeed before that method is called.
bool GameHarness::installCabins(const std::vector<CabinGrid>& grids) {
    grids_ = grids;
    if (grids_.size() >= MostCabins) {
        std::cerr << "a set of 255 cabins leaves no room for the cabin that tells the last one "
                     "was solved\n";
        return false;
    }
    grids_.push_back(sentinelCabin());
    const std::string file = (fs::path(directory_) / "DANE" / "morvi.gra").string();
    const WriteResult written = writeGrids(file, grids_, 0, false, "");
    if (!written.written()) {
        std::cerr << file << ": " << written.detail << "\n";
        return false;
    }
    return true;
}

std::optional<ScreenImage> GameHarness::runScript(const std::string& script, unsigned lingerMs) {
    const std::string scriptFile = directory_ + "/verify-script.txt";
    const std::string shotFile = directory_ + "/verify-screen.png";
    const std::string logFile = directory_ + "/verify-output.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(scriptFile, std::ios::binary) << script;
    // A screenshot left from the run before would otherwise be taken for the result of this one.
    fs::remove(shotFile);
    const int code =
        runAndWait({binary_, "--data", directory_, "--no-settings", "--headless", "--replay",
                    scriptFile, "--screenshot", shotFile, "--linger", std::to_string(lingerMs)},
                   logFile);
    if (code != 0) {
        std::cerr << "the game ended with exit code " << code << ":\n" << readWholeFile(logFile);
        return std::nullopt;
    }
    ScreenImage image = readPng(shotFile);
    if (image.width == 0) {
        std::cerr << shotFile << ": the game left no screenshot\n";
        return std::nullopt;
    }
    return image;
}

// The program may open with a title screen that waits for Enter: press Enter until the
// screen is the 640 x 480 one of the menu.
bool GameHarness::findKeysToMenu() {
    std::string keys;
    for (int tries = 0; tries <= MostTitleKeys; ++tries) {
        const std::optional<ScreenImage> screen = runScript(keys, ProbeLingerMs);
        if (!screen) {
            return false;
        }
        if (screen->width == 640 && screen->height == 480) {
            keysToMenu_ = keys;
            return true;
        }
        // Added only after the screen was checked, so keysToMenu_ holds just the presses that were
        // needed: none if the menu comes at once, "Enter\n" after one title screen.
        keys += "Enter\n";
    }
    std::cerr << "the game does not reach its menu\n";
    return false;
}

// Starts a new game and plays the first `solved` fragments in a row, so judging cabin 3 replays
// cabins 1 and 2 as well. There must be at least that many fragments.
bool GameHarness::reachesCabinAfter(const std::vector<std::string>& fragments, int solved) {
    std::string script = keysToMenu_ + "+100 Enter\n";
    for (int i = 0; i < solved; ++i) {
        script += fragments[static_cast<std::size_t>(i)];
    }
    const std::optional<ScreenImage> screen = runScript(script, MoveOnLingerMs);
    if (!screen) {
        return false;
    }
    // Grids count from 0, so index `solved` is already the next cabin: after 2 solved cabins it is
    // grids_[2], shown as number 3. After the last real cabin it is the sentinel.
    const ScreenImage expected =
        movedOnScreen(grids_[static_cast<std::size_t>(solved)], solved + 1);
    // The number must match as well as the board, since two neighbouring cabins may look alike.
    // The rest of the screen is not compared.
    return sameRegion(*screen, expected, BoardLeft, BoardTop, BoardRight, BoardBottom) &&
           sameRegion(*screen, expected, NumberLeft, NumberTop, NumberRight, NumberBottom);
}

int verifyCommand(const std::string& fileArgument, const std::vector<std::string>& scripts,
                  const GameOptions& game) {
    const std::string file = absolutePath(fileArgument);
    const std::optional<LevelSetFile> set = loadLevelSetFile(file);
    if (!set) {
        return ExitUsage;
    }
    // Fewer fragments than cabins are accepted; the cabins left over are reported as not solved.
    if (scripts.size() > set->contents.count) {
        std::cerr << scripts.size() << " fragments for " << int{set->contents.count} << " cabins\n";
        return ExitUsage;
    }
    // Read before enterGameDirectory, while relative script paths still hold, and before the
    // harness, so that a faulty fragment costs no run of the game.
    std::vector<std::string> fragments;
    for (const std::string& script : scripts) {
        const std::optional<std::string> fragment = readFragment(script);
        if (!fragment) {
            return ExitUsage;
        }
        fragments.push_back(*fragment);
    }
    GameHarness harness(game);
    if (!harness.ready() || !enterGameDirectory(gameDirectory(game.dataDirectory)) ||
        !harness.installCabins(set->contents.grids)) {
        return ExitUsage;
    }
    bool allSolved = true;
    bool reached = true;
    for (int i = 1; i <= set->contents.count; ++i) {
        std::string verdict;
        // Tested first, so a cabin without a fragment is named as such even when an earlier one
        // already failed.
        if (i > static_cast<int>(fragments.size())) {
            verdict = "not solved (no fragment)";
        } else if (!reached) {
            // Once false, `reached` stays false and the game is not run again. With three
            // fragments of which the second fails, the verdicts are "solved", "not solved" and
            // "not solved (the game did not reach it)".
            verdict = "not solved (the game did not reach it)";
        } else {
            reached = harness.reachesCabinAfter(fragments, i);
            verdict = reached ? "solved" : "not solved";
        }
        allSolved = allSolved && verdict == "solved";
        std::cout << "cabin " << i << ": " << verdict << "\n";
    }
    return allSolved ? ExitOk : ExitFailed;
}

} // namespace kajuta::tool
