#include "platform/files.h"

#include "platform/backend.h"
#include "platform/failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kajuta {

namespace {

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
    for (const std::string& part : splitGamePath(gamePath)) {
        const std::string matched = matchEntry(result, part);
        result = result.empty() ? matched : result + "/" + matched;
    }
    return result;
}

bool pathExists(std::string_view gamePath) {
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

std::optional<Bytes> tryReadFile(std::string_view gamePath) {
    const std::string path = hostPath(gamePath);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    Bytes bytes;
    std::uint8_t buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    ++traffic().read;
    return bytes;
}

Bytes readFileBytes(std::string_view gamePath) {
    const std::string path = hostPath(gamePath);
    if (!pathExists(gamePath)) {
        runtimeError(ErrorCode::FileNotFound, "file not found: " + path);
    }
    std::optional<Bytes> bytes = tryReadFile(gamePath);
    if (!bytes) {
        runtimeError(ErrorCode::AccessDenied, "cannot read the file " + path);
    }
    return *bytes;
}

Bytes readFileBytes(std::string_view gamePath, std::size_t count) {
    Bytes bytes = readFileBytes(gamePath);
    if (bytes.size() < count) {
        runtimeError(ErrorCode::ReadPastEnd, "read past the end of " + hostPath(gamePath) + " (" +
                                                 std::to_string(bytes.size()) + " of " +
                                                 std::to_string(count) + " bytes)");
    }
    bytes.resize(count);
    return bytes;
}

bool writeFileAtomic(std::string_view gamePath, const Bytes& bytes, std::string* reason) {
    auto fail = [&](const std::string& why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return false;
    };
    if (gamePath.find('\0') != std::string_view::npos) {
        return fail("the name holds a NUL byte");
    }
    const std::string path = hostPath(gamePath);
    if (isDirectory(gamePath)) {
        return fail(path + " is a directory");
    }
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string temporary = directory + "/.kajuta-write-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return fail("cannot create a file in " + directory + ": " + describeErrno());
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            const std::string why = describeErrno();
            close(fd);
            unlink(temporary.c_str());
            return fail("cannot write " + path + ": " + why);
        }
        written += static_cast<std::size_t>(n);
    }
    fchmod(fd, 0644);
    if (fsync(fd) != 0 || close(fd) != 0) {
        const std::string why = describeErrno();
        unlink(temporary.c_str());
        return fail("cannot write " + path + ": " + why);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = describeErrno();
        unlink(temporary.c_str());
        return fail("cannot replace " + path + ": " + why);
    }
    ++traffic().written;
    if (std::string why; !storeWrittenFiles(why)) {
        return fail("cannot store " + path + ": " + why);
    }
    return true;
}

void writeFileOrStop(std::string_view gamePath, const Bytes& bytes) {
    std::string reason;
    if (!writeFileAtomic(gamePath, bytes, &reason)) {
        runtimeError(ErrorCode::WriteFailed, reason);
    }
}

} // namespace kajuta
