// The soak run: the headless game plays random keys through random cabins, run after run in
// this one process, for a given number of minutes of real time, with every check of a run
// (game_run.h). At the end it reports the virtual time played, the runs and passes, the
// files written and read, and the peak resident memory of the first and the last minute,
// and fails when the memory grew.
//   kajuta_soak GAME_DIR MINUTES [SEED]
//   kajuta_soak GAME_DIR --replay FILE     one run of an input of the fuzz target's encoding
// An input that breaks a check is left as soak-failure.bin in the working directory; the
// whole-game fuzz target replays it too (kajuta_fuzz_game soak-failure.bin).
#include "files/level_set.h"
#include "files/saved_game.h"
#include "fuzz_support.h"
#include "game_input.h"
#include "game_run.h"
#include "platform/files.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

using namespace kajuta;
using namespace kajuta::fuzz;

namespace {

using Clock = std::chrono::steady_clock;
using Random = std::mt19937_64;

// A growth of the last minute's peak over the first minute's that still counts as none:
// the allocator's pages for a screen seen late.
constexpr long AllowedGrowthKb = 1024;
// Every so many runs the same input runs a second time and must end the same: the clock, the
// files and the screen (a replay is exact, and no run leaves anything behind for the next).
constexpr std::uint64_t ReplayEvery = 20;

// A signal handler receives nothing but the signal number, so the path and the input of the
// current run reach it through these two globals.
std::string failurePath;
Bytes currentInput;

// Runs on SIGABRT, possibly with the heap in a bad state, so it uses plain open, write and close
// instead of stdio and allocates nothing. If the file cannot be opened, the process still aborts.
void saveInputAndStop(int) {
    const int fd = open(failurePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        const ssize_t ignored = write(fd, currentInput.data(), currentInput.size());
        (void)ignored;
        close(fd);
    }
    // With the default action back in place, the abort below ends the process with SIGABRT instead
    // of coming back here.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// The second field of statm is the resident size in pages: with 4096-byte pages, 2560 pages give
// 10240 kB. A failed read gives 0, which cannot raise a peak.
long residentKb() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    long pages = 0;
    long resident = 0;
    const int got = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return got == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Both ends are included, and low must not be above high; callers picking an index therefore pass
// the size less one.
int pick(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool chance(Random& random, double p) {
    return std::bernoulli_distribution(p)(random);
}

// Where runs start: mostly play and the editor, with the input's own files.
GameStart randomStart(Random& random) {
    // Repeated entries act as weights: Play and PlayLoadedSet come up twice in ten, each of the
    // others once in ten.
    constexpr GameStart starts[] = {GameStart::Play,          GameStart::Play,
                                    GameStart::PlayLoadedSet, GameStart::PlayLoadedSet,
                                    GameStart::ContinueGame,  GameStart::Editor,
                                    GameStart::EditorReadSet, GameStart::Menu,
                                    GameStart::LoadSet,       GameStart::Title};
    return starts[pick(random, 0, static_cast<int>(std::size(starts)) - 1)];
}

// One key byte (or two) of the encoding, as a player would press them: mostly the arrows.
void appendRandomKey(Random& random, Bytes& out) {
    // The limits are cumulative, so a branch's share is its limit less the one before: arrows 55
    // in 100, shots 8, Esc only 1. Esc is kept rare because it can end the run and leave the
    // remaining keys unplayed.
    const int roll = pick(random, 0, 99);
    if (roll < 55) {
        out.push_back(static_cast<std::uint8_t>(pick(random, 0x01, 0x04))); // arrows
    } else if (roll < 63) {
        constexpr char shots[] = "adws";
        // The index stops at 3 to leave out the string's closing zero byte.
        out.push_back(static_cast<std::uint8_t>(shots[pick(random, 0, 3)]));
    } else if (roll < 68) {
        out.push_back(' ');
    } else if (roll < 73) {
        out.push_back(KeyCode::Enter);
    } else if (roll < 75) {
        out.push_back(KeyCode::Backspace);
    } else if (roll < 76) {
        out.push_back(KeyCode::Esc);
    } else if (roll < 84) {
        constexpr std::uint8_t functionKeys[] = {0x05, 0x06, 0x07, 0x0A, 0x0B, 0x0C, 0x0E, 0x10};
        out.push_back(functionKeys[pick(random, 0, 7)]);
    } else if (roll < 87) {
        out.push_back('q');
    } else {
        // These letters include those of "fuzz" and "morvi", the set names randomInput puts in its
        // saved games, and of "abc", the text levelSetOf passes along. The highest index, 18, must
        // follow the string's length.
        constexpr char letters[] = "fuzzmorvinowyabc123";
        out.push_back(static_cast<std::uint8_t>(letters[pick(random, 0, 18)]));
    }
}

void appendRandomWait(Random& random, Bytes& out) {
    // A wait is two bytes, the marker and a length from 1 to 255. Nine in ten are 30 or less,
    // which keeps long pauses from filling the run.
    out.push_back(WaitByte);
    out.push_back(static_cast<std::uint8_t>(chance(random, 0.9) ? pick(random, 1, 30)
                                                                : pick(random, 31, 255)));
}

CabinGrid randomGrid(Random& random) {
    CabinGrid grid;
    for (TileCode& cell : grid.bytes) {
        cell = chance(random, 0.45) ? TileCode{Empty}
                                    : static_cast<TileCode>(pick(random, Wall, HighestTile));
    }
    // Placed after the fill so that it cannot overwrite them. The three cells are picked
    // independently, so a later tile may replace an earlier one; only the Exit, placed last, is
    // certain to remain.
    for (TileCode tile : {Start, Source, Exit}) {
        grid.bytes[static_cast<std::size_t>(pick(random, 0, GridBytes - 1))] = tile;
    }
    return grid;
}

// A cabin of the default set, changed in a few cells or not at all, or a random one.
CabinGrid randomCabin(Random& random, const std::vector<CabinGrid>& defaults) {
    // The empty test also guards the pick further down, which would otherwise be asked for a range
    // from 0 to -1.
    if (defaults.empty() || chance(random, 0.2)) {
        return randomGrid(random);
    }
    CabinGrid grid =
        defaults[static_cast<std::size_t>(pick(random, 0, static_cast<int>(defaults.size()) - 1))];
    // Together with the test above, about 20 cabins in 100 are random, 40 are unchanged defaults
    // and 40 have one to twelve changes. Changes may hit the same cell twice or store the tile
    // already there.
    const int changes = chance(random, 0.5) ? 0 : pick(random, 1, 12);
    for (int i = 0; i < changes; ++i) {
        // Three changes in a hundred store a code from 21 to 255 instead of one from Empty to
        // HighestTile.
        const int tile =
            chance(random, 0.97) ? pick(random, Empty, HighestTile) : pick(random, 21, 255);
        grid.bytes[static_cast<std::size_t>(pick(random, 0, GridBytes - 1))] =
            static_cast<TileCode>(tile);
    }
    return grid;
}

Bytes levelSetOf(const std::vector<CabinGrid>& grids, bool locked) {
    LevelSet set;
    for (std::size_t i = 0; i < grids.size(); ++i) {
        // The first cabin comes with the new LevelSet, so a set of n grids needs n - 1 appended.
        // The count is stored in one byte; randomInput passes one to six grids.
        if (i > 0) {
            appendCabin(set);
        }
        set.cabins[i].cells = grids[i];
    }
    set.cabinCount = static_cast<std::uint8_t>(grids.size());
    return levelSetBytes(set, locked, "abc");
}

// Builds the bytes in the order of the encoding: start byte, keys and waits, marked level set,
// marked saved game. Every choice is drawn from the one generator, so the same seed and default
// cabins give the same sequence of inputs.
Bytes randomInput(Random& random, const std::vector<CabinGrid>& defaults) {
    Bytes out{static_cast<std::uint8_t>(randomStart(random))};
    const int keys = pick(random, 10, 400);
    for (int i = 0; i < keys; ++i) {
        if (chance(random, 0.35)) {
            appendRandomWait(random, out);
        }
        appendRandomKey(random, out);
    }
    std::vector<CabinGrid> set;
    const int cabins = pick(random, 1, 6);
    set.reserve(static_cast<std::size_t>(cabins));
    for (int i = 0; i < cabins; ++i) {
        set.push_back(randomCabin(random, defaults));
    }
    Bytes setBytes = levelSetOf(set, chance(random, 0.1));
    // One set in twenty is cut at a random length, from nothing to its full size. Only the encoded
    // bytes are cut; the saved game below still takes its grid from the whole list.
    if (chance(random, 0.05)) {
        setBytes.resize(
            static_cast<std::size_t>(pick(random, 0, static_cast<int>(setBytes.size()))));
    }
    out.insert(out.end(), LevelSetMarker.begin(), LevelSetMarker.end());
    out.insert(out.end(), setBytes.begin(), setBytes.end());
    // Cabin numbers count from 1, hence the number - 1 when the grid is taken. The grid comes from
    // this input's own cabins even when the saved game names "morvi".
    const int number = pick(random, 1, cabins);
    const std::string setName = chance(random, 0.8) ? "fuzz" : "morvi";
    const auto lives = static_cast<std::uint8_t>(pick(random, 1, 9));
    const Bytes saved = savedGameBytes(setName, lives, static_cast<std::uint16_t>(number),
                                       set[static_cast<std::size_t>(number - 1)]);
    out.insert(out.end(), SavedGameMarker.begin(), SavedGameMarker.end());
    out.insert(out.end(), saved.begin(), saved.end());
    return out;
}

// A missing file gives an empty list, and randomCabin then makes only random grids.
std::vector<CabinGrid> defaultCabins(const std::string& gameDirectory) {
    std::vector<CabinGrid> grids;
    std::FILE* file = std::fopen((gameDirectory + "/DANE/morvi.gra").c_str(), "rb");
    if (file == nullptr) {
        return grids;
    }
    // Room for 255 cabins, the most a one-byte count can name; the buffer is then shrunk to what
    // was really read.
    Bytes bytes(LevelSetPrefixBytes + GridBytes * 255);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    // Cabins are counted by the file's length and not by its count byte. Only whole grids are
    // taken: two and a half grids after the prefix give two, and a file shorter than the prefix
    // gives none.
    for (std::size_t at = LevelSetPrefixBytes; at + GridBytes <= bytes.size(); at += GridBytes) {
        CabinGrid grid;
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + GridBytes), grid.bytes.begin());
        grids.push_back(grid);
    }
    return grids;
}

// Sums over the runs of the main loop. The second playing of a replayed run adds to replays only.
struct Totals {
    std::uint64_t runs = 0;
    std::uint64_t quit = 0;
    std::uint64_t virtualMicros = 0;
    std::uint64_t shortSteps = 0;
    std::uint64_t filesWritten = 0;
    std::uint64_t filesChecked = 0;
    std::uint64_t replays = 0;
};

// Called before main installs its SIGABRT handler, so replaying soak-failure.bin does not
// overwrite it when the same check breaks again.
int replay(const std::string& gameDirectory, const std::string& file) {
    loadDefaultGameFiles(gameDirectory);
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "%s: cannot read\n", file.c_str());
        return 2;
    }
    // At most 1 MiB is read; the rest of a longer file is ignored.
    Bytes input(1 << 20);
    input.resize(std::fread(input.data(), 1, input.size(), in));
    std::fclose(in);
    const GameRunReport report = runWholeGame(decodeGameInput(input.data(), input.size()));
    std::printf("%s: %.3f s of virtual time, %d files written, %s\n", file.c_str(),
                static_cast<double>(report.virtualMicros) / 1e6, report.filesWritten,
                report.quit ? "ended by Esc or \"Koniec\"" : "ended when its keys ran out");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME_DIR MINUTES [SEED]\n", argv[0]);
        return 2;
    }
    const std::string gameDirectory = argv[1];
    // Tested before the minutes are parsed, since atof would turn "--replay" into 0.
    if (std::string(argv[2]) == "--replay" && argc == 4) {
        return replay(gameDirectory, argv[3]);
    }
    // Fractions work: 0.5 plays for thirty seconds. Text that is not a number gives 0, and then no
    // run is played.
    const double minutes = std::atof(argv[2]);
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10)
                                        : static_cast<std::uint64_t>(std::random_device{}());
    // The path must be set before the handler is installed. It is absolute, so a later change of
    // working directory does not move the file.
    failurePath = (std::filesystem::current_path() / "soak-failure.bin").string();
    std::signal(SIGABRT, saveInputAndStop);
    // With the signal ignored, a write beyond the file size limit fails with an error instead of
    // killing the process.
    std::signal(SIGXFSZ, SIG_IGN);

    loadDefaultGameFiles(gameDirectory);
    const std::vector<CabinGrid> defaults = defaultCabins(gameDirectory);
    Random random(seed);
    Totals totals;
    const auto start = Clock::now();
    // Minutes are held as a double with a ratio of 60 seconds, so 1.5 ends the soak after 90
    // seconds without rounding.
    const auto end = start + std::chrono::duration<double, std::ratio<60>>(minutes);
    const auto firstMinuteEnd = start + std::chrono::minutes(1);
    // In a soak shorter than two minutes the first and last minute overlap and share samples, so
    // growth shows less clearly; a meaningful comparison needs a longer one.
    const auto lastMinuteStart = end - std::chrono::minutes(1);
    long firstMinutePeak = 0;
    long lastMinutePeak = 0;
    // The seed is printed and flushed before the first run, so it is known even when a run aborts,
    // and can be given again as the third argument.
    std::printf("soak: %.1f minutes, seed %llu\n", minutes, static_cast<unsigned long long>(seed));
    std::fflush(stdout);

    // The time is looked at only between runs, so the last run may finish after the end. Starting
    // from start itself gives any positive duration at least one run.
    for (auto now = start; now < end; now = Clock::now()) {
        // Kept in the global before anything is played, because the handler writes these bytes.
        // The run is decoded from them too, so a saved failure replays the same input.
        currentInput = randomInput(random, defaults);
        const GameInput input = decodeGameInput(currentInput.data(), currentInput.size());
        // True for runs 0, 20, 40 and so on, which includes the first.
        const bool twice = totals.runs % ReplayEvery == 0;
        const GameRunReport report = runWholeGame(input, twice);
        if (twice) {
            // The replay gets the same second argument as the first playing, since twice is true
            // here, so the two reports can be compared as a whole.
            check(runWholeGame(input, true) == report,
                  "a run played again ends the same: clock, files and screen");
            ++totals.replays;
        }
        ++totals.runs;
        totals.quit += report.quit ? 1 : 0;
        totals.virtualMicros += report.virtualMicros;
        totals.shortSteps += report.shortSteps;
        totals.filesWritten += static_cast<std::uint64_t>(report.filesWritten);
        totals.filesChecked += static_cast<std::uint64_t>(report.filesChecked);
        const long resident = residentKb();
        const auto after = Clock::now();
        // The first run counts even if it outlasts the first minute; otherwise the first peak
        // could stay 0 and any memory at all would look like growth. The test relies on runs
        // having been raised above.
        if (after <= firstMinuteEnd || totals.runs == 1) {
            firstMinutePeak = std::max(firstMinutePeak, resident);
        }
        if (after >= lastMinuteStart) {
            lastMinutePeak = std::max(lastMinutePeak, resident);
        }
    }

    const double realMinutes =
        std::chrono::duration<double, std::ratio<60>>(Clock::now() - start).count();
    const FileTraffic traffic = fileTraffic();
    std::printf("  real time                   %.1f minutes\n", realMinutes);
    std::printf("  runs of the program         %llu (ended by Esc or \"Koniec\": %llu)\n",
                static_cast<unsigned long long>(totals.runs),
                static_cast<unsigned long long>(totals.quit));
    std::printf("  runs played twice, the same  %llu\n",
                static_cast<unsigned long long>(totals.replays));
    // An hour is 3.6e9 microseconds, so 7.2e9 prints as 2.00.
    std::printf("  virtual time played         %.2f hours\n",
                static_cast<double>(totals.virtualMicros) / 3.6e9);
    std::printf("  passes (500 us steps)       %llu\n",
                static_cast<unsigned long long>(totals.shortSteps));
    std::printf("  files written by the game   %llu (new or changed after a run: %llu, each "
                "read back)\n",
                static_cast<unsigned long long>(traffic.written),
                static_cast<unsigned long long>(totals.filesWritten));
    std::printf("  files read by the game      %llu\n",
                static_cast<unsigned long long>(traffic.read));
    std::printf("  peak resident memory        first minute %.1f MB, last minute %.1f MB\n",
                static_cast<double>(firstMinutePeak) / 1024,
                static_cast<double>(lastMinutePeak) / 1024);
    // Peaks are in kB: with a first peak of 40000, a last one of 41024 still passes and 41025
    // fails. Growth exits with 1, apart from the 2 of a usage error, so a calling script can tell
    // them apart.
    if (lastMinutePeak > firstMinutePeak + AllowedGrowthKb) {
        std::printf("soak: FAILED, the resident memory grew\n");
        return 1;
    }
    std::printf("soak: no findings\n");
    return 0;
}
