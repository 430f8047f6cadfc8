// Finding the game directory and filling a fresh per-user one with the default files.
#include "platform/game_directory.h"

#include "platform/files.h"
#include "platform/screen_png.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kajuta {

namespace fs = std::filesystem;

// Gathers the option, environment and home of the process, picks one directory from them and then
// moves into it. systemGameDirectorySearch fills a GameDirectorySearch, chooseGameDirectory turns
// that into a GameDirectory while only reading the disk, and enterGameDirectory acts on the
// result. The cleaning and copying steps use names relative to the working directory, so they must
// not run before its chdir. Reasons for a failure travel as text in a `problem` string.
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr) {
        return home;
    }
    // The entry belongs to the C library and a later lookup may overwrite it, so the path is
    // copied out at once.
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? std::string(entry->pw_dir) : "";
}

std::string homeProblem(const std::string& home) {
    if (home.empty()) {
        return "the home directory is unknown: HOME is empty";
    }
    if (home.front() != '/') {
        return "HOME is \"" + home + "\", not an absolute path";
    }
    return {};
}

std::string systemHomeProblem() {
    // Asks for HOME itself rather than calling homeDirectory, which would hide whether the path
    // came from HOME or from the password database.
    const char* home = std::getenv("HOME");
    return home == nullptr ? std::string() : homeProblem(home);
}

std::string programDirectory() {
    std::error_code error;
    // The link exists on Linux; where it cannot be read, the result is empty and
    // systemGameDirectorySearch adds no default sources.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

namespace {

std::string workingDirectory() {
    std::error_code error;
    const fs::path path = fs::current_path(error);
    return error ? std::string() : path.string();
}

// Normalises the text only, without looking at the disk: "/home/u" and "../g" give "/home/g", even
// if "u" is a symbolic link. An empty path stays empty, and the result is absolute only if `base`
// or `path` is.
std::string absoluteFrom(const std::string& base, const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return fs::path(path).lexically_normal().string();
    }
    return (fs::path(base) / path).lexically_normal().string();
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 127 can be, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool holdsFileAnyCase(const std::string& directory, const std::string& name) {
    std::error_code error;
    // A directory that cannot be opened counts as one without the file. An error from
    // is_regular_file does not end the scan, because increment sets `error` anew before the loop
    // tests it.
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        if (sameIgnoringCase(it->path().filename().string(), name) && it->is_regular_file(error)) {
            return true;
        }
    }
    return false;
}

bool holdsAnyDefaultFile(const std::string& directory) {
    std::error_code error;
    return std::any_of(defaultGameFiles().begin(), defaultGameFiles().end(),
                       [&](const std::string& file) {
                           // The error is ignored on purpose of the search: a file that cannot be
                           // examined counts as absent. Unlike holdsFileAnyCase, the letter case
                           // must match here.
                           return fs::is_regular_file(fs::path(directory) / file, error);
                       });
}

// The per-user directory, or nothing with what is wrong with HOME.
std::string userDirectory(const GameDirectorySearch& search, std::string& problem) {
    if (!search.xdgDataHome.empty() && search.xdgDataHome.front() == '/') {
        // Already absolute, so the call only tidies the path: "/data/" gives "/data/kajuta". HOME
        // is not looked at in this case, and `problem` stays as it was.
        return absoluteFrom("/", search.xdgDataHome + "/kajuta");
    }
    problem = homeProblem(search.home);
    if (!problem.empty()) {
        return {};
    }
    return absoluteFrom("/", search.home + "/.local/share/kajuta");
}

// Turns "DANE/dane1.dat" into "DANE\dane1.dat", the form in which fillWithDefaults hands names to
// pathExists and hostPath.
std::string gamePathOf(const std::string& relative) {
    std::string path = relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Reads errno, so it has to run before another library call changes it.
std::string systemReason() {
    return std::strerror(errno);
}

bool makeDirectories(const std::string& path, std::string& problem) {
    std::error_code error;
    // The return value is no use as a test: it is also false when the directory was there already.
    // The error code and the is_directory check decide instead.
    fs::create_directories(path, error);
    if (error || !fs::is_directory(path, error)) {
        problem = "cannot create the game directory " + path + ": " +
                  (error ? error.message() : std::string("not a directory"));
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// The bytes go to a temporary file first and are linked into place only when whole, so a
// failure never leaves a half-written default file that would then be kept for good.
std::string progressFilePath(const std::string& xdgDataHome, const std::string& home) {
    // userDirectory reads only these two fields, so the rest stay empty. Its reason is dropped;
    // callers see just an empty path.
    GameDirectorySearch search;
    search.xdgDataHome = xdgDataHome;
    search.home = home;
    std::string problem;
    const std::string directory = userDirectory(search, problem);
    return directory.empty() ? std::string() : directory + "/progress.ini";
}

std::string systemProgressFilePath() {
    return progressFilePath(environmentValue("XDG_DATA_HOME"), homeDirectory());
}

bool makeParentDirectory(const std::string& path, std::string& problem) {
    const fs::path directory = fs::path(path).parent_path();
    // A bare name such as "progress.ini" has no parent part and lies in the working directory, so
    // there is nothing to create.
    if (directory.empty()) {
        return true;
    }
    std::error_code error;
    fs::create_directories(directory, error);
    if (error || !fs::is_directory(directory, error)) {
        problem = "cannot create the directory " + directory.string() + ": " +
                  (error ? error.message() : std::string("not a directory"));
        return false;
    }
    return true;
}

bool createFileOnce(const std::string& target, const std::string& bytes, std::string& problem) {
    const WriteStatus status =
        writeHostFile(target, Bytes(bytes.begin(), bytes.end()), &problem, FileReplacing::Refused);
    // Any status but Failed is success, so the caller cannot tell the other outcomes apart.
    return status != WriteStatus::Failed;
}

namespace {

// In the working directory: copies each default file that is missing from `from`.
bool fillWithDefaults(const std::string& from, std::string& problem) {
    // EEXIST is accepted because DANE may appear between the check and mkdir, for instance when a
    // second game starts at the same moment.
    if (!isDirectory("DANE") && mkdir("DANE", 0755) != 0 && errno != EEXIST) {
        problem = "cannot create the directory DANE: " + systemReason();
        return false;
    }
    for (const std::string& file : defaultGameFiles()) {
        const std::string gamePath = gamePathOf(file);
        // Each file is checked by itself, so a directory that has five of the six gets just the
        // sixth, and a later start can add what an earlier one could not find.
        if (pathExists(gamePath)) {
            continue;
        }
        std::string bytes;
        // `from` is tested first, since an empty one would make the path start at the root
        // directory. Skipped files do not make the result false.
        if (from.empty() || !readWholeFile(from + "/" + file, bytes)) {
            continue; // a default file that was not built or installed
        }
        // The first failed write stops the filling. Files copied before it stay, and the next
        // start passes over them.
        if (!createFileOnce(hostPath(gamePath), bytes, problem)) {
            return false;
        }
    }
    return true;
}

// In the working directory: what writes that never finished left behind, in the places the
// game writes to. Copies of the default files once went to "NAME.new-XXXXXX" beside them.
void removeStaleWrites() {
    std::vector<std::string> copyPrefixes;
    for (const std::string& file : defaultGameFiles()) {
        // "DANE/dane1.dat" gives the prefix "dane1.dat.new-"; the directory part is dropped
        // because the places are searched one by one below.
        copyPrefixes.push_back(fs::path(file).filename().string() + ".new-");
    }
    for (const char* place : {"", "DANE", ScreenshotDirectory}) {
        const std::string directory = *place == '\0' ? "." : hostPath(place);
        removeStaleTemporaryFiles(directory, copyPrefixes);
    }
}

} // namespace

const std::vector<std::string>& defaultGameFiles() {
    // Built once and kept until the program ends. holdsAnyDefaultFile takes begin and end from two
    // separate calls, which works only because both return this same vector.
    static const std::vector<std::string> files = {"Rysunki.dat",     "DANE/morvi.gra",
                                                   "DANE/mistrz.gra", "DANE/dane1.dat",
                                                   "DANE/dane2.dat",  "DANE/dane1en.dat"};
    return files;
}

GameDirectorySearch systemGameDirectorySearch(const std::string& option) {
    GameDirectorySearch search;
    search.option = option;
    search.environment = environmentValue("KAJUTA_DATA");
    search.workingDirectory = workingDirectory();
    search.xdgDataHome = environmentValue("XDG_DATA_HOME");
    search.home = homeDirectory();
    const std::string program = programDirectory();
    if (!program.empty()) {
        // Installed: the share directory beside bin/ (the build names it).
        search.defaultSources.push_back(absoluteFrom(program + "/..", KAJUTA_SHARE_DIR));
        // Added last, so the share directory wins when both hold default files. A program in
        // "/opt/k/bin" gives "/opt/k/bin/game".
        search.defaultSources.push_back(absoluteFrom(program, "game"));
    }
    return search;
}

GameDirectory chooseGameDirectory(const GameDirectorySearch& search) {
    GameDirectory directory;
    if (!search.option.empty()) {
        // Whether the directory exists is not checked here; a wrong name shows up when
        // enterGameDirectory calls chdir. The same goes for KAJUTA_DATA.
        directory.path = absoluteFrom(search.workingDirectory, search.option);
        directory.choice = GameDirectoryChoice::Option;
        return directory;
    }
    if (!search.environment.empty()) {
        directory.path = absoluteFrom(search.workingDirectory, search.environment);
        directory.choice = GameDirectoryChoice::Environment;
        return directory;
    }
    if (holdsFileAnyCase(search.workingDirectory, "Rysunki.dat")) {
        directory.path = search.workingDirectory;
        directory.choice = GameDirectoryChoice::WorkingDirectory;
        return directory;
    }
    // The path may come back empty with the reason in `problem`. The choice is still
    // UserDirectory, and enterGameDirectory refuses the empty path.
    directory.path = userDirectory(search, directory.problem);
    directory.choice = GameDirectoryChoice::UserDirectory;
    for (const std::string& source : search.defaultSources) {
        // One default file is enough to select a source, and sources are not combined: a file
        // missing from the selected one is not looked for in the next.
        if (holdsAnyDefaultFile(source)) {
            directory.defaultsFrom = source;
            break;
        }
    }
    return directory;
}

std::string describeGameDirectory(const GameDirectory& directory) {
    if (directory.path.empty()) {
        return "Game directory: none, " + directory.problem + "; give --data DIR.\n";
    }
    std::string text = "Game directory: " + directory.path + "\n  chosen by ";
    switch (directory.choice) {
    case GameDirectoryChoice::Option:
        return text + "the --data option.\n";
    case GameDirectoryChoice::Environment:
        return text + "the KAJUTA_DATA environment variable.\n";
    case GameDirectoryChoice::WorkingDirectory:
        return text + "the working directory, which holds Rysunki.dat.\n";
    case GameDirectoryChoice::UserDirectory:
        break;
    }
    text += "default: the per-user directory (no --data, no KAJUTA_DATA, no Rysunki.dat in\n"
            "  the working directory). Missing default files are copied in at start from\n  ";
    text += directory.defaultsFrom.empty() ? std::string("(no installed or built game files found)")
                                           : directory.defaultsFrom;
    return text + "; files already there are never replaced.\n";
}

bool enterGameDirectory(const GameDirectory& directory, std::string& problem) {
    if (directory.path.empty()) {
        problem =
            "no directory to keep the game files in: " + directory.problem + "; give --data DIR";
        return false;
    }
    const bool userDirectory = directory.choice == GameDirectoryChoice::UserDirectory;
    // Only the per-user directory is created; one named by the user must exist, so a mistyped
    // --data fails at chdir instead of making a new directory.
    if (userDirectory && !makeDirectories(directory.path, problem)) {
        return false;
    }
    if (chdir(directory.path.c_str()) != 0) {
        problem = directory.path + ": cannot enter the game directory: " + systemReason();
        return false;
    }
    // Runs for every choice, whereas the filling below is for the per-user directory alone.
    removeStaleWrites();
    return !userDirectory || fillWithDefaults(directory.defaultsFrom, problem);
}

} // namespace kajuta
