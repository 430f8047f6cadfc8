/*
 * Packs a game's state into the fixed saved-game layout and rebuilds a playable run from it.
 * Writing refuses an unusable name before it touches the disk. Reading goes through a chain of
 * checks in which each step relies on those before it: name, file, size, fields, then the level
 * set the file refers to. A failed check returns at once with an outcome, a text for the player
 * and a technical detail, and its result carries an untouched run.
 */
#include "files/saved_game.h"

#include "files/file_messages.h"
#include "files/level_set_contents.h"
#include "platform/files.h"

#include <algorithm>

namespace kajuta {

namespace {

constexpr int NameOffset = 1;
constexpr int LivesOffset = 11;
constexpr int CabinNumberOffset = 12;
constexpr int GridOffset = 14;

struct SavedGameFields {
    std::string levelSetName;
    std::uint8_t lives = 0;
    std::int16_t cabinNumber = 0;
    CabinGrid grid;
};

SavedGameResult failure(LoadOutcome outcome, std::string message, std::string detail) {
    SavedGameResult result;
    result.outcome = outcome;
    result.message = std::move(message);
    result.detail = std::move(detail);
    return result;
}

// Checks nothing itself: the caller must have made sure that there are at least SavedGameBytes
// bytes and that the length in bytes[0] is at most LevelSetNameMaximum.
SavedGameFields decode(const Bytes& bytes) {
    SavedGameFields fields;
    fields.levelSetName.assign(reinterpret_cast<const char*>(bytes.data()) + NameOffset, bytes[0]);
    fields.lives = bytes[LivesOffset];
    // Low byte first; the cast restores the sign, so FF FF becomes -1, which readSavedGame
    // refuses.
    fields.cabinNumber =
        static_cast<std::int16_t>(bytes[CabinNumberOffset] | (bytes[CabinNumberOffset + 1] << 8));
    std::copy_n(bytes.begin() + GridOffset, GridBytes, fields.grid.bytes.begin());
    return fields;
}

} // namespace

Bytes savedGameBytes(std::string_view setName, std::uint8_t lives, std::uint16_t number,
                     const CabinGrid& grid) {
    // A longer name would run past its ten bytes into the lives at offset 11.
    const std::string_view name = setName.substr(0, LevelSetNameMaximum);
    Bytes bytes(SavedGameBytes, 0);
    bytes[0] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + NameOffset);
    bytes[LivesOffset] = lives;
    // Cabin 300 is stored as 2C 01: 300 = 1 * 256 + 44.
    bytes[CabinNumberOffset] = static_cast<std::uint8_t>(number & 0xFF);
    bytes[CabinNumberOffset + 1] = static_cast<std::uint8_t>(number >> 8);
    std::copy(grid.bytes.begin(), grid.bytes.end(), bytes.begin() + GridOffset);
    return bytes;
}

WriteResult writeSavedGame(std::string_view name, const SavedGamePlace& place, const Cabin& cabin) {
    const std::string typed = withoutExtension(name);
    if (std::string refusal = writeRefusalText(name); !refusal.empty()) {
        return WriteResult{WriteOutcome::NameRefused, std::move(refusal),
                           "the name cannot be used as a file name the menu reads"};
    }
    // The cast to unsigned keeps the bit pattern, so decode gets the same signed number back.
    const Bytes bytes = savedGameBytes(place.levelSetName, place.lives,
                                       static_cast<std::uint16_t>(place.cabinNumber), cabin.cells);
    std::string reason;
    if (!writeFileAtomic("DANE\\" + std::string(name), bytes, &reason)) {
        return WriteResult{WriteOutcome::Failed, writeFailedText(typed), reason};
    }
    return WriteResult{};
}

SavedGameResult readSavedGame(std::string_view name) {
    const std::string typed = withoutExtension(name);
    const std::string path = "DANE\\" + std::string(name);
    // The name is judged first, so an unusable one never reaches the file system; both cases are
    // reported as Missing.
    if (!usableFileName(name) || !pathExists(path)) {
        return failure(LoadOutcome::Missing, savedGameMissingText(typed),
                       "file not found: " + hostPath(path));
    }
    const std::optional<Bytes> bytes = tryReadFile(path, SavedGameBytes);
    if (!bytes) {
        return failure(LoadOutcome::Unreadable, savedGameUnreadableText(typed),
                       "cannot read the file " + hostPath(path));
    }
    // Guards the fixed offsets that decode reads without further checks.
    if (bytes->size() < SavedGameBytes) {
        return failure(LoadOutcome::Damaged, savedGameDamagedText(typed),
                       hostPath(path) + " holds " + std::to_string(bytes->size()) + " of " +
                           std::to_string(SavedGameBytes) + " bytes");
    }
    // Must precede decode, which would otherwise take the lives and later bytes as part of the
    // name.
    if ((*bytes)[0] > LevelSetNameMaximum) {
        return failure(LoadOutcome::Damaged, savedGameDamagedText(typed),
                       hostPath(path) + ": the level-set name is longer than 10");
    }
    SavedGameFields fields = decode(*bytes);
    if (fields.cabinNumber < 0) {
        return failure(LoadOutcome::Damaged, savedGameDamagedText(typed),
                       hostPath(path) + ": the cabin number is below 0");
    }
    // The name comes from the file's contents, so it is checked as a file name before it becomes
    // part of a path.
    const std::string setFile = fields.levelSetName + ".gra";
    if (!usableFileName(setFile)) {
        return failure(LoadOutcome::Damaged, savedGameSetMissingText(fields.levelSetName),
                       hostPath(path) + ": the level-set name cannot be used as a file name");
    }
    LevelSetContents contents;
    std::string detail;
    const LoadOutcome setOutcome = readLevelSetContents("DANE\\" + setFile, contents, detail);
    // Reported as Damaged, because Missing would say that the saved game itself is not there. The
    // text names the level set instead.
    if (setOutcome == LoadOutcome::Missing) {
        return failure(LoadOutcome::Damaged, savedGameSetMissingText(fields.levelSetName), detail);
    }
    if (setOutcome == LoadOutcome::Unreadable) {
        return failure(LoadOutcome::Unreadable, levelSetUnreadableText(fields.levelSetName),
                       detail);
    }
    if (setOutcome == LoadOutcome::Damaged) {
        return failure(LoadOutcome::Damaged, levelSetDamagedText(fields.levelSetName), detail);
    }
    // Possible when the level set has fewer cabins now than the saved number. A number equal to
    // the count is accepted.
    if (fields.cabinNumber > contents.count) {
        return failure(LoadOutcome::Damaged, savedGameDamagedText(typed),
                       hostPath(path) + ": the cabin number is above the level set's count");
    }

    // Reached only when both files have passed, so a run is filled in whole or not at all.
    SavedGameResult result;
    result.outcome = LoadOutcome::Loaded;
    result.run.levelSet.name = fields.levelSetName;
    installLevelSet(contents, result.run.levelSet);
    result.run.lives = fields.lives;
    result.run.cabinNumber = fields.cabinNumber;
    // The saved grid is kept beside the level set, whose own copy of the cabin stays unchanged.
    result.run.savedCabin = Cabin{fields.grid};
    return result;
}

} // namespace kajuta
