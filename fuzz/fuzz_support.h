#pragma once
// Shared by the fuzz targets: a game directory to run the file readers in, the grids of a
// level set, and a check that stops the fuzzer with the broken property.

#include "model/cabin.h"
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

inline std::vector<CabinGrid> gridsOf(const LevelSet& set) {
    std::vector<CabinGrid> grids;
    for (const Cabin& cabin : set.cabins) {
        grids.push_back(cabin.cells);
    }
    return grids;
}

// The set's list holds exactly `count` cabins, one when the count is 0.
inline bool listIsSound(const LevelSet& set, std::size_t count) {
    return set.cabins.size() == (count == 0 ? 1 : count);
}

} // namespace kajuta::fuzz
