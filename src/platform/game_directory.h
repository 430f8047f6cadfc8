#pragma once
// Where the game keeps its files, and how a fresh per-user game directory gets them.
//
// Contract:
// - chooseGameDirectory decides without touching anything, in this order: the --data
//   option; the KAJUTA_DATA variable (unless empty); the working directory when it holds
//   Rysunki.dat (any letter case); otherwise the per-user directory
//   $XDG_DATA_HOME/kajuta (an XDG_DATA_HOME that is not absolute is ignored), by default
//   $HOME/.local/share/kajuta. Relative paths are taken from the working directory; the
//   chosen path is absolute. A HOME that is set but empty or relative is never used: the
//   per-user directory then has no path, and `problem` says why (enterGameDirectory fails
//   with it).
// - The default files are filled in from the first directory of `defaultSources` that
//   holds any of them (the installed share/kajuta, or the build's game directory).
// - enterGameDirectory makes the chosen directory the working directory. The per-user
//   directory is created first (with its parents and DANE/) and every default file that
//   is missing there is copied in; a file that exists under any letter case is never
//   replaced. A copy is written whole to a temporary file and only then linked into place,
//   so a failed copy leaves nothing behind. On failure it returns false with a reason.
//   On entering, the temporary files of writes that never finished are removed from the game
//   directory, DANE/ and screenshots/ (removeStaleTemporaryFiles: unlocked and a minute
//   old, so a write of another running game is left alone).

#include <string>
#include <vector>

namespace kajuta {

enum class GameDirectoryChoice { Option, Environment, WorkingDirectory, UserDirectory };

struct GameDirectorySearch {
    std::string option;                      // --data; empty when not given
    std::string environment;                 // KAJUTA_DATA; empty when unset
    std::string workingDirectory;            // absolute
    std::string xdgDataHome;                 // XDG_DATA_HOME; empty when unset
    std::string home;                        // the user's home directory
    std::vector<std::string> defaultSources; // where the default files may be, in order
};

struct GameDirectory {
    std::string path; // absolute
    GameDirectoryChoice choice = GameDirectoryChoice::UserDirectory;
    std::string defaultsFrom; // the per-user directory is filled from here; empty when none
    std::string problem;      // why `path` is empty
};

// The game's default files, as paths relative to a game directory.
const std::vector<std::string>& defaultGameFiles();

// The search as this process sees it: environment, working directory, home, and the
// default-file places next to the running program.
GameDirectorySearch systemGameDirectorySearch(const std::string& option);

GameDirectory chooseGameDirectory(const GameDirectorySearch& search);

// A few lines for --help: where the game directory is and why.
std::string describeGameDirectory(const GameDirectory& directory);

bool enterGameDirectory(const GameDirectory& directory, std::string& problem);

// The value of an environment variable; empty when it is unset.
std::string environmentValue(const char* name);
// The user's home directory: HOME when it is set (even empty or relative), else the password
// database's; empty without either.
std::string homeDirectory();
// What makes `home` unfit for the per-user files (empty, relative), naming HOME; empty when
// it is an absolute path.
std::string homeProblem(const std::string& home);
// homeProblem of this process's HOME when it is set; empty when it is unset.
std::string systemHomeProblem();
// The directory that holds the running program; empty when it cannot be told.
std::string programDirectory();
// Where the player's progress is kept: progress.ini in the per-user directory
// ($XDG_DATA_HOME/kajuta, by default $HOME/.local/share/kajuta), whatever the game
// directory; empty without a home. systemProgressFilePath is the same for this process.
std::string progressFilePath(const std::string& xdgDataHome, const std::string& home);
std::string systemProgressFilePath();
// Creates the directory that is to hold the host file `path`, with its parents; on failure
// returns false with a reason.
bool makeParentDirectory(const std::string& path, std::string& problem);
// Puts `bytes` at the host path `target` unless something is there already, whole or not
// at all; on failure returns false with a reason.
bool createFileOnce(const std::string& target, const std::string& bytes, std::string& problem);

} // namespace kajuta
