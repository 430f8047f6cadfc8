#pragma once
// Shared by the fuzz targets: a game directory to run the file readers in, a snapshot of the
// game's globals to tell whether a call changed anything, and a check that stops the fuzzer
// with the broken property.

#include "model/cabin.h"
#include "model/globals.h"
#include "platform/files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kajuta::fuzz {

namespace fs = std::filesystem;

// Stops the run so that libFuzzer keeps the input that broke the property.
inline void check(bool holds, const char* property) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

// As check, naming what broke it (a file, a value).
inline void check(bool holds, const char* property, const std::string& subject) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "property broken: %s: %s\n", property, subject.c_str());
    std::abort();
}

// Makes a fresh game directory (with DANE) in memory-backed storage when there is some,
// enters it for the rest of the run and removes it when the run ends.
inline void enterGameDirectory(const char* label) {
    static std::string made;
    const std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = base + "/kajuta-fuzz-" + label + "-XXXXXX";
    check(mkdtemp(pattern.data()) != nullptr, "a temporary game directory can be made");
    made = pattern;
    check(chdir(made.c_str()) == 0, "the game directory can be entered");
    fs::create_directory("DANE");
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(made, ignored);
    });
}

// Writes `size` bytes as the host file `path` of the game directory, replacing it.
inline void putFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check(static_cast<bool>(out), "the input can be written into the game directory");
}

inline void putFile(const std::string& path, const Bytes& bytes) {
    putFile(path, bytes.data(), bytes.size());
}

inline std::vector<CabinGrid> gridsFrom(const Cabin* first) {
    std::vector<CabinGrid> grids;
    for (const Cabin* cabin = first; cabin != nullptr; cabin = cabin->next) {
        grids.push_back(cabin->cells);
    }
    return grids;
}

// Everything of the globals that a file reader may change, pointers included.
struct GlobalsSnapshot {
    const Cabin* firstCabin = nullptr;
    const Cabin* currentCabin = nullptr;
    std::vector<const Cabin*> links; // prev and next of every cabin of the list
    std::vector<CabinGrid> grids;
    std::uint8_t cabinCount = 0;
    std::int16_t cabinNumber = 0;
    std::uint8_t lives = 0;
    std::int16_t nextBonusCabin = 0;
    std::string levelSetName;
    std::uint8_t reservedByte = 0;
    const Cabin* savedCabin = nullptr;
    const Cabin* savedCabinNext = nullptr;

    bool operator==(const GlobalsSnapshot&) const = default;
};

inline GlobalsSnapshot snapshotGlobals() {
    GlobalsSnapshot s;
    s.firstCabin = globals.FirstCabin;
    s.currentCabin = globals.CurrentCabin;
    for (const Cabin* cabin = globals.FirstCabin; cabin != nullptr; cabin = cabin->next) {
        s.links.push_back(cabin->prev);
        s.links.push_back(cabin->next);
    }
    s.grids = gridsFrom(globals.FirstCabin);
    s.cabinCount = globals.CabinCount;
    s.cabinNumber = globals.CabinNumber;
    s.lives = globals.Lives;
    s.nextBonusCabin = globals.NextBonusCabin;
    s.levelSetName = globals.LevelSetName;
    s.reservedByte = globals.ReservedByte;
    s.savedCabin = globals.SavedCabin.get();
    s.savedCabinNext = globals.SavedCabin ? globals.SavedCabin->next : nullptr;
    return s;
}

// The list of the cabins holds exactly `count` cabins (one when the count is 0), linked
// both ways, and the first one has no prev.
inline bool listIsSound(std::size_t count) {
    const std::size_t expected = count == 0 ? 1 : count;
    std::size_t seen = 0;
    const Cabin* previous = nullptr;
    for (const Cabin* cabin = globals.FirstCabin; cabin != nullptr; cabin = cabin->next) {
        if (cabin->prev != previous || ++seen > expected) {
            return false;
        }
        previous = cabin;
    }
    return seen == expected;
}

} // namespace kajuta::fuzz
