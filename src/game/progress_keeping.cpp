/*
 * Holds the player's progress in memory for the whole run of the program and mirrors it to one
 * file. useProgressFile comes first: it chooses the path and fills the state that the other
 * functions share. Until it has been given a path, solves are dropped and lookups find nothing.
 * Each solve noted after that updates the memory and then rewrites the whole file.
 */
#include "game/progress_keeping.h"

#include "platform/files.h"
#include "platform/game_directory.h"

#include <cstdio>

namespace kajuta {

namespace {

struct Keeping {
    std::string path;
    Progress progress;
    bool warnedAboutWriting = false;
};

Keeping& keeping() {
    static Keeping k;
    return k;
}

Bytes bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Writes the bytes already read to a second file and returns the warning for the player, whether
// or not that write succeeded.
std::string setAside(const std::string& path, const Bytes& bytes, const std::string& why) {
    std::string reason;
    const std::string aside = path + ".damaged";
    if (!writeFileAtomic(aside, bytes, &reason)) {
        return "kajuta: " + path + ": " + why + "; it could not be set aside (" + reason +
               "), and the progress starts afresh";
    }
    return "kajuta: " + path + ": " + why + "; it is set aside as " + aside +
           ", and the progress starts afresh";
}

} // namespace

std::string useProgressFile(const std::string& path) {
    Keeping& k = keeping();
    // A second call starts clean: progress from an earlier path is dropped and a write warning may
    // appear again.
    k = Keeping{};
    k.path = path;
    if (path.empty() || !pathExists(path)) {
        return {};
    }
    const std::optional<Bytes> bytes = tryReadFile(path);
    if (!bytes) {
        return "kajuta: " + path + ": cannot be read; no progress is kept this time";
    }
    ProgressFault fault;
    const std::optional<Progress> parsed =
        parseProgress(std::string(bytes->begin(), bytes->end()), &fault);
    if (!parsed) {
        const std::string why = "line " + std::to_string(fault.line) + ": " + fault.message;
        return setAside(path, *bytes, why);
    }
    k.progress = *parsed;
    return {};
}

bool keepsProgress() {
    return !keeping().path.empty();
}

void noteSolved(const LevelSet& set, int number, const Solve& solve) {
    Keeping& k = keeping();
    if (k.path.empty()) {
        return;
    }
    // Memory is updated before the file, so a solve whose write failed is still included in the
    // next write that succeeds.
    recordSolved(k.progress, cabinListHash(set), set.name, number, solve);
    std::string reason;
    if (!makeParentDirectory(hostPath(k.path), reason) ||
        !writeFileAtomic(k.path, bytesOf(progressText(k.progress)), &reason)) {
        if (!k.warnedAboutWriting) {
            std::fprintf(stderr, "kajuta: %s: the progress cannot be written: %s\n", k.path.c_str(),
                         reason.c_str());
            k.warnedAboutWriting = true;
        }
    }
}

SetProgress setProgress(const LevelSet& set) {
    const Progress& progress = keeping().progress;
    // Looked up with find, so asking about a set never played adds no entry and gives an empty
    // progress.
    const auto found = progress.sets.find(cabinListHash(set));
    return found == progress.sets.end() ? SetProgress{} : found->second;
}

const Progress& keptProgress() {
    // A reference to the live state: later solves show through it, and useProgressFile replaces
    // what it refers to.
    return keeping().progress;
}

} // namespace kajuta
