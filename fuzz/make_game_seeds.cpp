// Writes the seed corpus of the whole-game fuzz target (run by the fuzz build):
//   make_game_seeds OUT_DIR SCRIPT_DIR LEVEL_TEXT SOLUTION_DIR [LEVEL_TEXT SOLUTION_DIR...]
// - every key script of SCRIPT_DIR (the scripts the end-to-end tests run), from the title;
// - for each level set (named after its text file, installed in DANE under that name), from
//   its text and its solutions: each cabin continued from a saved game at its start and
//   solved; each cabin alone as the input's level set, loaded and solved; and for the first
//   set, the default one, the whole set played from "Start".
#include "files/level_set.h"
#include "files/saved_game.h"
#include "game_input.h"
#include "model/cabin.h"
#include "model/cabin_text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace kajuta;
using namespace kajuta::fuzz;
namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t SavedLives = 5;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::vector<ScriptKey>> tryScriptKeys(const fs::path& file) {
    const ParsedScript parsed = parseKeyScript(readText(file));
    if (parsed.error) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), parsed.error->line,
                     parsed.error->message.c_str());
        return std::nullopt;
    }
    return parsed.keys;
}

std::vector<ScriptKey> scriptKeys(const fs::path& file) {
    std::optional<std::vector<ScriptKey>> keys = tryScriptKeys(file);
    if (!keys) {
        std::exit(1);
    }
    return *keys;
}

std::vector<fs::path> textFiles(const fs::path& directory) {
    std::vector<fs::path> files;
    if (!fs::is_directory(directory)) {
        return files;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void writeSeed(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", file.c_str());
        std::exit(1);
    }
}

// An open level set holding one cabin.
Bytes oneCabinSet(const CabinGrid& grid) {
    LevelSet set;
    set.cabins.front().cells = grid;
    set.cabinCount = 1;
    return levelSetBytes(set, false, "");
}

std::string twoDigits(std::size_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The keys of several fragments one after the other, each fragment's times counted from
// the end of the one before.
void appendFragment(std::vector<ScriptKey>& keys, const std::vector<ScriptKey>& fragment) {
    const std::uint64_t start = keys.empty() ? 0 : keys.back().timeMicros;
    for (const ScriptKey& key : fragment) {
        keys.push_back(ScriptKey{start + key.timeMicros, key.key});
    }
}

// The seeds of one level set; returns how many were written.
int writeSetSeeds(const fs::path& out, const fs::path& levelText, const fs::path& solutionDir,
                  bool wholeSetFromStart) {
    const CabinTextResult cabins = parseCabinText(readText(levelText));
    if (cabins.error) {
        std::fprintf(stderr, "%s: %s\n", levelText.c_str(), cabins.error->c_str());
        std::exit(1);
    }
    const std::string name = levelText.stem().string();
    const std::vector<fs::path> solutions = textFiles(solutionDir);
    int written = 0;
    std::vector<ScriptKey> wholeSet;
    for (std::size_t i = 0; i < solutions.size() && i < cabins.cabins.size(); ++i) {
        const std::vector<ScriptKey> solution = scriptKeys(solutions[i]);
        appendFragment(wholeSet, solution);
        const CabinGrid& grid = cabins.cabins[i].grid;
        const std::string n = twoDigits(i + 1);
        writeSeed(out / (name + "-continue-" + n),
                  encodeGameInput(
                      GameStart::ContinueGame, solution, std::nullopt,
                      savedGameBytes(name, SavedLives, static_cast<std::uint16_t>(i + 1), grid)));
        writeSeed(out / (name + "-set-" + n), encodeGameInput(GameStart::PlayLoadedSet, solution,
                                                              oneCabinSet(grid), std::nullopt));
        written += 2;
    }
    if (wholeSetFromStart) {
        writeSeed(out / "whole-set",
                  encodeGameInput(GameStart::Play, wholeSet, std::nullopt, std::nullopt));
        ++written;
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: %s OUT_DIR SCRIPT_DIR LEVEL_TEXT SOLUTION_DIR [LEVEL_TEXT "
                     "SOLUTION_DIR...]\n",
                     argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    int written = 0;
    for (int i = 3; i + 1 < argc; i += 2) {
        written += writeSetSeeds(out, argv[i], argv[i + 1], i == 3);
    }

    // A script that a test runs to see it refused has no keys to give: it is left out.
    for (const fs::path& script : textFiles(argv[2])) {
        const std::optional<std::vector<ScriptKey>> keys = tryScriptKeys(script);
        if (!keys) {
            continue;
        }
        writeSeed(out / ("script-" + script.stem().string()),
                  encodeGameInput(GameStart::Title, *keys, std::nullopt, std::nullopt));
        ++written;
    }
    std::printf("%d seeds in %s\n", written, out.c_str());
    return 0;
}
