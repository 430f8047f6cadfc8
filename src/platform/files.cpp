/*
 * Turns backslash game paths into host paths by looking names up without regard to case, and reads
 * and writes files in one go. Reads share one loop, and the stopping variants turn a failure into
 * a run-time error. A write first judges its target, then normally fills a locked temporary file
 * beside it and moves that into place; only then is the back end asked to store the result. The
 * lock held during a write is what the clean-up of leftovers tests before deleting one. Completed
 * reads and writes are counted in one process-wide record.
 */
#include "platform/files.h"

#include "platform/backend.h"
#include "platform/failure.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kajuta {

namespace {

// "DANE\morvi.gra" gives two parts. A trailing backslash gives an empty last part, so "DANE\"
// becomes "DANE/" in hostPath; an empty path gives one empty part.
std::vector<std::string> splitGamePath(std::string_view gamePath) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : gamePath) {
        if (c == '\\') {
            parts.push_back(part);
            part.clear();
            continue;
        }
        part.push_back(c);
    }
    parts.push_back(part);
    return parts;
}

// The entry of `directory` whose name equals `name` without regard to case, or `name`.
std::string matchEntry(const std::string& directory, const std::string& name) {
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) {
        return name;
    }
    std::string found = name;
    bool exact = false;
    while (dirent* entry = readdir(dir)) {
        // An exact name ends the search even after a case variant was found, so "Dane" and "DANE"
        // side by side stay distinct. Without one, the last variant read wins, in whatever order
        // the file system lists them.
        if (std::strcmp(entry->d_name, name.c_str()) == 0) {
            exact = true;
            break;
        }
        if (!name.empty() && strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
        }
    }
    closedir(dir);
    return exact ? name : found;
}

std::string describeErrno() {
    return std::strerror(errno);
}

} // namespace

std::string hostPath(std::string_view gamePath) {
    std::string result;
    // Each part is looked up in the directory matched so far, so the order matters. While result
    // is empty, the lookup is in the working directory; a leading backslash therefore adds
    // nothing.
    for (const std::string& part : splitGamePath(gamePath)) {
        const std::string matched = matchEntry(result, part);
        result = result.empty() ? matched : result + "/" + matched;
    }
    return result;
}

bool pathExists(std::string_view gamePath) {
    // c_str() would end at the NUL, and stat would then answer for a shorter name.
    if (gamePath.find('\0') != std::string_view::npos) {
        return false;
    }
    struct stat info {};
    return stat(hostPath(gamePath).c_str(), &info) == 0;
}

bool isDirectory(std::string_view gamePath) {
    struct stat info {};
    return stat(hostPath(gamePath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> listFiles(std::string_view gameDirectory) {
    std::vector<std::string> names;
    const std::string directory = hostPath(gameDirectory);
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (dirent* entry = readdir(dir)) {
        struct stat info {};
        const std::string path = directory + "/" + entry->d_name;
        // stat follows symbolic links, so a link to a regular file is listed too, while "." and
        // ".." drop out as directories.
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    return names;
}

namespace {

FileTraffic& traffic() {
    static FileTraffic counts;
    return counts;
}

} // namespace

FileTraffic fileTraffic() {
    return traffic();
}

namespace {

// Reads from `fd` until its end or `atMost` bytes.
bool readUpTo(int fd, std::size_t atMost, Bytes& bytes) {
    std::uint8_t buffer[65536];
    while (bytes.size() < atMost) {
        // Never asks for more than is still allowed: with atMost 70000 and full reads, it wants
        // 65536 bytes and then 4464.
        const std::size_t want = std::min(sizeof buffer, atMost - bytes.size());
        const ssize_t got = read(fd, buffer, want);
        // A signal interrupted the read before any byte came; this is no failure, so try again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return true;
}

} // namespace

std::optional<Bytes> tryReadHostFile(const std::string& hostFile, std::size_t atMost,
                                     std::uint64_t* size) {
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe; the S_ISREG
    // test below then turns the pipe away.
    const int fd = open(hostFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    Bytes bytes;
    const bool read = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readUpTo(fd, atMost, bytes);
    close(fd);
    if (!read) {
        return std::nullopt;
    }
    // The file may grow between fstat and the end of reading, so the larger of the two sizes is
    // reported and is never below the bytes returned.
    if (size != nullptr) {
        *size = std::max<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), bytes.size());
    }
    ++traffic().read;
    return bytes;
}

std::optional<Bytes> tryReadFile(std::string_view gamePath, std::size_t atMost,
                                 std::uint64_t* size) {
    return tryReadHostFile(hostPath(gamePath), atMost, size);
}

std::optional<Bytes> readHostStream(const std::string& hostFile, std::size_t atMost,
                                    bool& truncated, std::string& reason) {
    // Opened without O_NONBLOCK, unlike in tryReadHostFile: here a pipe is welcome, and waiting
    // for its writer is wanted.
    const int fd = open(hostFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = describeErrno();
        return std::nullopt;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "a directory" : describeErrno();
        close(fd);
        return std::nullopt;
    }
    Bytes bytes;
    // One byte beyond the limit shows whether there is more: with atMost 100 it asks for 101, and
    // getting 101 means truncated, cut back to 100. AllBytes is passed as it is, since adding 1
    // would wrap it to 0 and nothing would be read.
    const bool read = readUpTo(fd, atMost == AllBytes ? atMost : atMost + 1, bytes);
    // The reason is taken before close, which may change errno.
    reason = read ? "" : describeErrno();
    close(fd);
    if (!read) {
        return std::nullopt;
    }
    truncated = bytes.size() > atMost;
    if (truncated) {
        bytes.resize(atMost);
    }
    ++traffic().read;
    return bytes;
}

namespace {

// Reads at most `atMost` bytes, and stops the program when fewer than `needed` are there.
Bytes readOrStop(std::string_view gamePath, std::size_t atMost, std::size_t needed) {
    const std::string path = hostPath(gamePath);
    // Looked up first to tell a missing file from an unreadable one. A directory passes this test
    // and ends as AccessDenied below.
    if (!pathExists(gamePath)) {
        runtimeError(ErrorCode::FileNotFound, "file not found: " + path);
    }
    std::optional<Bytes> bytes = tryReadFile(gamePath, atMost);
    if (!bytes) {
        runtimeError(ErrorCode::AccessDenied, "cannot read the file " + path);
    }
    if (bytes->size() < needed) {
        runtimeError(ErrorCode::ReadPastEnd, "read past the end of " + path + " (" +
                                                 std::to_string(bytes->size()) + " of " +
                                                 std::to_string(needed) + " bytes)");
    }
    return *bytes;
}

} // namespace

Bytes readFileBytes(std::string_view gamePath) {
    return readOrStop(gamePath, AllBytes, 0);
}

// The count is both limit and minimum: a file of 500 bytes read with count 768 stops the program
// with "500 of 768 bytes", and a longer file gives its first 768.
Bytes readFileBytes(std::string_view gamePath, std::size_t count) {
    return readOrStop(gamePath, count, count);
}

namespace {

// write may take only part of the bytes, so the loop goes on from where it stopped. A result of 0
// counts as failure, or the loop might never end.
bool writeAll(int fd, const Bytes& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t modeOfNewFiles() {
#ifdef __EMSCRIPTEN__
    return 0644; // the page's files belong to nobody else, and its umask means nothing
#else
    // umask can only be read by setting it, so it is set to 0 and put back at once. A mask of 022
    // gives new files 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
#endif
}

// "a.gra" gives ".", "/a.gra" gives "/", and "d/a.gra" gives "d". The temporary file goes there
// because rename cannot cross file systems.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes into a pipe or a character device as it stands: nothing is created or removed.
WriteStatus writeIntoStream(const std::string& path, const Bytes& bytes, std::string& why) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = "cannot open " + path + ": " + describeErrno();
        return WriteStatus::Failed;
    }
    const bool whole = writeAll(fd, bytes);
    const std::string reason = describeErrno();
    // close can report a write error that was held back, so it counts too. Its own reason is used
    // only when the writing itself went well.
    if (close(fd) != 0 || !whole) {
        why = "cannot write " + path + ": " + (whole ? describeErrno() : reason);
        return WriteStatus::Failed;
    }
    return WriteStatus::Written;
}

// Puts the finished temporary file at `path`: over what is there, or only at a free name.
WriteStatus putInPlace(const std::string& temporary, const std::string& path,
                       FileReplacing replacing, std::string& why) {
    if (replacing == FileReplacing::Allowed) {
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            why = "cannot replace " + path + ": " + describeErrno();
            return WriteStatus::Failed;
        }
        return WriteStatus::Written;
    }
    // link fails when the name is taken, so checking and creating are a single step, where rename
    // would replace the other file. Afterwards the file has two names, and the temporary one is
    // removed.
    if (link(temporary.c_str(), path.c_str()) == 0) {
        unlink(temporary.c_str());
        return WriteStatus::Written;
    }
    if (errno == EEXIST) {
        why = path + " already exists";
        return WriteStatus::Exists;
    }
    if (errno == EPERM || errno == ENOTSUP || errno == ENOSYS || errno == EMLINK) {
        // A file system without hard links: rename, having looked that nothing is there.
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0) {
            why = path + " already exists";
            return WriteStatus::Exists;
        }
        if (std::rename(temporary.c_str(), path.c_str()) == 0) {
            return WriteStatus::Written;
        }
    }
    why = "cannot create " + path + ": " + describeErrno();
    return WriteStatus::Failed;
}

WriteStatus writeAside(const std::string& path, const Bytes& bytes, FileReplacing replacing,
                       mode_t mode, std::string& why) {
    const std::string directory = directoryOf(path);
    // mkostemp replaces the six X in place, so from then on the string holds the real name.
    std::string temporary = directory + "/" + std::string(TemporaryPrefix) + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        why = "cannot create a file in " + directory + ": " + describeErrno();
        return WriteStatus::Failed;
    }
    // The lock goes when the descriptor is closed, also when the program dies, so a leftover can
    // be told from a write still going on.
    flock(fd, LOCK_EX | LOCK_NB); // a running write, for removeStaleTemporaryFiles
    const bool whole = writeAll(fd, bytes);
    const std::string writeReason = describeErrno();
    // mkostemp creates the file for its owner alone, so the mode is set here. fsync comes before
    // the rename, so that the target's name does not reach the disk ahead of the contents.
    const bool stored = whole && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    const std::string storeReason = describeErrno();
    if (close(fd) != 0 || !stored) {
        // The first step that failed gives the reason: writing, then mode or fsync, then close.
        const std::string reason = !whole ? writeReason : stored ? describeErrno() : storeReason;
        unlink(temporary.c_str());
        why = "cannot write " + path + ": " + reason;
        return WriteStatus::Failed;
    }
    const WriteStatus status = putInPlace(temporary, path, replacing, why);
    if (status != WriteStatus::Written) {
        unlink(temporary.c_str());
    }
    return status;
}

} // namespace

WriteStatus writeHostFile(const std::string& hostFile, const Bytes& bytes, std::string* reason,
                          FileReplacing replacing, StreamTargets streams) {
    std::string why;
    // The lambda brings all early returns to one place, where counting, storing and the reason are
    // handled once.
    const WriteStatus status = [&] {
        if (hostFile.empty() || hostFile.find('\0') != std::string::npos) {
            why = "no usable file name";
            return WriteStatus::Failed;
        }
        struct stat info {};
        const bool there = stat(hostFile.c_str(), &info) == 0;
        struct stat link {};
        // stat looks at what a link leads to, lstat at the name itself. A dangling link is named
        // but not there, so Refused still stops at it.
        const bool named = lstat(hostFile.c_str(), &link) == 0;
        if (named && replacing == FileReplacing::Refused) {
            why = hostFile + " already exists";
            return WriteStatus::Exists;
        }
        if (there && S_ISDIR(info.st_mode)) {
            why = hostFile + " is a directory";
            return WriteStatus::Failed;
        }
        const bool stream = there && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
        if (stream && streams == StreamTargets::WrittenInto) {
            return writeIntoStream(hostFile, bytes, why);
        }
        if (there && !S_ISREG(info.st_mode)) {
            why = hostFile + " is not a regular file; it is left as it is";
            return WriteStatus::Failed;
        }
        // A symbolic link at the name is replaced itself, so the file it leads to does not lend
        // its mode; the new file gets the default one.
        const bool keepMode = named && S_ISREG(link.st_mode);
        const mode_t mode = keepMode ? (link.st_mode & 07777) : modeOfNewFiles();
        return writeAside(hostFile, bytes, replacing, mode, why);
    }();
    if (status == WriteStatus::Written) {
        ++traffic().written;
        // The file is already in place and counted here, but the caller still gets Failed when the
        // back end could not keep it.
        if (std::string stored; !storeWrittenFiles(stored)) {
            why = "cannot store " + hostFile + ": " + stored;
            if (reason != nullptr) {
                *reason = why;
            }
            return WriteStatus::Failed;
        }
    }
    if (reason != nullptr) {
        *reason = why;
    }
    return status;
}

bool writeFileAtomic(std::string_view gamePath, const Bytes& bytes, std::string* reason) {
    // Tested before hostPath, whose lookup compares C strings and would see only the part before
    // the NUL.
    if (gamePath.find('\0') != std::string_view::npos) {
        if (reason != nullptr) {
            *reason = "the name holds a NUL byte";
        }
        return false;
    }
    return writeHostFile(hostPath(gamePath), bytes, reason) == WriteStatus::Written;
}

namespace {

// The length must fit exactly: ".kajuta-write-a1B2c3" matches, while five or seven characters
// after the prefix do not.
bool hasTemporaryName(const std::string& name, std::string_view prefix) {
    constexpr std::size_t UniqueCharacters = 6;
    if (name.size() != prefix.size() + UniqueCharacters || !name.starts_with(prefix)) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A temporary file that no writer holds and that has not changed for a while.
bool staleTemporary(const std::string& path) {
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a pipe of such a name from holding
    // up the scan.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    // The age covers the moments when writeAside holds no lock: between creating and locking the
    // file, and between closing and moving it.
    const bool old = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                     std::time(nullptr) - info.st_mtime >= StaleTemporarySeconds;
    // Only a test: LOCK_NB fails at once when a writer holds the file, and close gives up a lock
    // gained here.
    const bool unlocked = old && flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return unlocked;
}

} // namespace

int removeStaleTemporaryFiles(const std::string& hostDirectory,
                              const std::vector<std::string>& olderPrefixes) {
    DIR* dir = opendir(hostDirectory.c_str());
    if (dir == nullptr) {
        return 0;
    }
    // Paths are gathered first and removed after closedir, so the directory does not change under
    // readdir by this function's own doing.
    std::vector<std::string> stale;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        const bool ours =
            hasTemporaryName(name, TemporaryPrefix) ||
            std::any_of(olderPrefixes.begin(), olderPrefixes.end(),
                        [&](const std::string& prefix) { return hasTemporaryName(name, prefix); });
        if (ours && staleTemporary(hostDirectory + "/" + name)) {
            stale.push_back(hostDirectory + "/" + name);
        }
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& path : stale) {
        // Counts only what this call removed; a file already gone adds 0.
        removed += unlink(path.c_str()) == 0 ? 1 : 0;
    }
    return removed;
}

void writeFileOrStop(std::string_view gamePath, const Bytes& bytes) {
    std::string reason;
    if (!writeFileAtomic(gamePath, bytes, &reason)) {
        runtimeError(ErrorCode::WriteFailed, reason);
    }
}

} // namespace kajuta
