#pragma once
// Files of the game directory.
//
// Contract:
// - Game paths are relative to the game directory (the working directory while the game
//   runs) and use the backslash as separator, as the game writes them ("DANE\morvi.gra").
//   hostPath splits a game path at the backslash and matches each component without regard
//   to case against what exists, so "DANE\" and "Dane\" reach the one directory; a
//   component that matches nothing is used as given (a new file is created in the existing
//   directory under the name as given).
// - pathExists is true for a file or a directory of that game path. "*" and "?" are plain
//   characters, never patterns.
// - readFileBytes reads exactly `count` bytes (or the whole file when count is omitted);
//   a missing file, or one shorter than `count`, stops the program with a run-time error
//   naming the file.
// - writeFileAtomic writes the bytes to a temporary file in the same directory and renames
//   it over the target only when every byte is written and the file is closed, so a failed
//   write never leaves a half-written file and never harms the old one. It reports failure
//   by returning false with a reason, and leaves no temporary file behind. Where files live
//   in memory (the browser), it returns only once the back end has stored them for good.
// - listFiles gives the names of the regular files in a directory of the game (a game
//   path, matched as hostPath does), in no particular order; nothing when it is missing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kajuta {

using Bytes = std::vector<std::uint8_t>;

std::string hostPath(std::string_view gamePath);
bool pathExists(std::string_view gamePath);
bool isDirectory(std::string_view gamePath);
std::vector<std::string> listFiles(std::string_view gameDirectory);

Bytes readFileBytes(std::string_view gamePath);
Bytes readFileBytes(std::string_view gamePath, std::size_t count);
// Reads the whole file when it is a readable regular file; nothing otherwise.
std::optional<Bytes> tryReadFile(std::string_view gamePath);

// How many files were read whole (tryReadFile, readFileBytes) and written (writeFileAtomic)
// since the program started: for the reports of long runs.
struct FileTraffic {
    std::uint64_t read = 0;
    std::uint64_t written = 0;
};
FileTraffic fileTraffic();

bool writeFileAtomic(std::string_view gamePath, const Bytes& bytes, std::string* reason = nullptr);
// As writeFileAtomic, but a failure stops the program with a run-time error.
void writeFileOrStop(std::string_view gamePath, const Bytes& bytes);

} // namespace kajuta
