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
//   naming the file. Bytes after the first `count` are never read.
// - tryReadFile reads at most `atMost` bytes: a reader passes the most that a valid file of
//   its kind holds and judges a longer file by `size`, the file's whole size, so a huge or
//   sparse file costs no more memory than a valid one.
// - writeFileAtomic writes the bytes to a temporary file (".kajuta-write-XXXXXX") in the
//   same directory and renames it over the target only when every byte is written and the
//   file is closed, so a failed write never leaves a half-written file and never harms the
//   old one. It reports failure by returning false with a reason, and leaves no temporary
//   file behind. Where files live in memory (the browser), it returns only once the back
//   end has stored them for good. A new file gets the mode that the umask leaves of 0666;
//   a replaced file keeps its mode. A directory, a device, a pipe or a socket at the target
//   is never replaced (the write fails), and neither is a file that is there at all with
//   FileReplacing::Refused: then the file is linked into place only while nothing has the
//   name, so even a dangling symbolic link is never followed.
// - The temporary file is locked (flock) while it is written. removeStaleTemporaryFiles
//   removes, in one directory, the temporary files of a write that never finished: those of
//   the writers' patterns that no running program holds locked and that have not changed
//   for StaleTemporarySeconds, so a write still going on in another game is left alone.
// - Host paths (the "Host" functions) are taken as the system takes them: "/" separates,
//   letter case counts, no component is matched. The command line's files use them: a
//   screenshot, kajuta-tool's level sets.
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

constexpr std::size_t AllBytes = static_cast<std::size_t>(-1);

// Reads up to `atMost` bytes when it is a readable regular file; nothing otherwise. `size`,
// when given, gets the file's whole size.
std::optional<Bytes> tryReadFile(std::string_view gamePath, std::size_t atMost = AllBytes,
                                 std::uint64_t* size = nullptr);
std::optional<Bytes> tryReadHostFile(const std::string& hostFile, std::size_t atMost = AllBytes,
                                     std::uint64_t* size = nullptr);
// Reads up to `atMost` bytes from a host path that may also be a pipe or a device (a key
// script from /dev/stdin); nothing and a reason for a directory or what cannot be read.
// `truncated` tells whether there was more than `atMost`.
std::optional<Bytes> readHostStream(const std::string& hostFile, std::size_t atMost,
                                    bool& truncated, std::string& reason);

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

enum class FileReplacing { Allowed, Refused };
// Where the target of a host write may be a pipe or a character device (--screenshot
// /dev/stdout): the bytes are written straight into it, and nothing is created or removed.
enum class StreamTargets { Refused, WrittenInto };
enum class WriteStatus { Written, Exists, Failed };

WriteStatus writeHostFile(const std::string& hostFile, const Bytes& bytes, std::string* reason,
                          FileReplacing replacing = FileReplacing::Allowed,
                          StreamTargets streams = StreamTargets::Refused);

constexpr int StaleTemporarySeconds = 60;
// The name pattern of writeFileAtomic's temporary files: the prefix and six characters.
constexpr std::string_view TemporaryPrefix = ".kajuta-write-";
// Removes the stale temporary files in the host directory: names of TemporaryPrefix, and
// names of `olderPrefixes` (each followed by six characters); returns how many went.
int removeStaleTemporaryFiles(const std::string& hostDirectory,
                              const std::vector<std::string>& olderPrefixes = {});

} // namespace kajuta
