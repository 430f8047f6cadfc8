#pragma once
// The level-set file: "DANE\" + name, a scrambled header, the cabin count and the grids.
//
// Layout (n cabins, 13 + 308 * n bytes, little-endian, no gaps):
//   0      1        header length, always 10, not scrambled
//   1      10       header characters 1..10, scrambled pairwise (scrambleHeader)
//   11     1        cabin count n, 0..255
//   12     1        reserved byte: kept from the level set read last, written back as read
//   13     308 * n  the grids in list order, each column by column as CabinGrid holds it
// Header characters before scrambling: "NIE", the byte 6, "MorviK" for an open set;
// "KOD", the code length L (0..6), the code, 6 - L random bytes 0..254 for a locked set.
//
// Contract:
// - scrambleHeader / unscrambleHeader work in place on the 10 header characters and undo
//   each other for any 10 bytes. HeaderAddendFirst / HeaderAddendSecond fix the format.
// - writeLevelSet(set, name, locked, code): name is the file name with its extension; writes
//   the set's first cabinCount cabins and its reserved byte to "DANE\" + name through
//   writeFileAtomic. Nothing in memory changes. A name that is
//   not a usable file name, or longer than the menu reads back (writeRefusalText), is
//   never used: the result is NameRefused with the refusal as message. A
//   failed write leaves the old file whole: the result is Failed with the reason. Callers
//   show result.message in a message box when it is not Written.
// - readLevelSet(name, set, askCode): name is the file name with its extension; askCode,
//   when given, is how the caller asks the player for a locked set's edit code.
//   Loaded:  the set's cabins, count, reserved byte, lock and name are replaced by the
//            file's (callers choose the cabin to play or edit). Count 0 gives one Empty
//            cabin.
//   Refused: askCode was given and the typed code was wrong, or the marker is neither
//            "KOD" nor "NIE". The set's name names the file; nothing else changes; nothing
//            is shown (message is empty).
//   Missing: no such file, or the name is not a safe file name. Nothing changes.
//   Unreadable: the file is there but cannot be read (no permission, a directory).
//            Nothing changes.
//   Damaged: the file is shorter than its header and count say. Nothing changes, not
//            even the name: the length is checked before anything is replaced.
//   With askCode and marker "KOD", askCode is called once and its text compared with the
//   stored code; without askCode no code is asked and a locked set loads.
//   For Missing, Unreadable and Damaged, `message` is the Polish text for the message box and
//   `detail` the English text for a run-time error (start-up stops with it).
// - levelSetName(name) is what readLevelSet puts into the set's name: the name without its
//   last four characters, cut to 10.

#include "model/cabin.h"
#include "platform/files.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kajuta {

// The extension of a level-set file.
constexpr const char* LevelSetExtension = ".gra";
constexpr std::uint8_t HeaderAddendFirst = 0x4B;
constexpr std::uint8_t HeaderAddendSecond = 0xA7;

constexpr int HeaderCharacters = 10;
constexpr int LevelSetPrefixBytes = 13;
constexpr int EditCodeMaximum = 6;
constexpr int LevelSetNameMaximum = 10;
// The largest level-set file: its prefix and as many grids as the count byte can say (255),
// 78,553 bytes. Readers read no more than this.
constexpr std::size_t LevelSetLargestBytes =
    LevelSetPrefixBytes + static_cast<std::size_t>(GridBytes) * UINT8_MAX;

using LevelSetHeader = std::array<std::uint8_t, HeaderCharacters>;

void scrambleHeader(LevelSetHeader& header);
// Whether an unscrambled header is that of a locked set (marker "KOD").
bool lockedHeader(const LevelSetHeader& header);
void unscrambleHeader(LevelSetHeader& header);

enum class LoadOutcome { Loaded, Refused, Missing, Unreadable, Damaged };

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::Missing;
    std::string message; // for the message box; empty for Loaded and Refused
    std::string detail;  // what went wrong, naming the file, for a run-time error
    bool loaded() const { return outcome == LoadOutcome::Loaded; }
};

enum class WriteOutcome { Written, NameRefused, Failed };

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Written;
    std::string message; // for the message box; empty when Written
    std::string detail;  // the file system's reason
    bool written() const { return outcome == WriteOutcome::Written; }
};

std::string levelSetName(std::string_view name);

// The bytes of a level-set file holding the set's first cabinCount cabins.
Bytes levelSetBytes(const LevelSet& set, bool locked, std::string_view code);
// writeLevelSet's work on a host path (the data tools pass one of their own), which is taken
// as it stands (writeHostFile).
WriteResult writeLevelSetFile(const LevelSet& set, const std::string& hostFile,
                              std::string_view shownName, bool locked, std::string_view code,
                              FileReplacing replacing = FileReplacing::Allowed);

WriteResult writeLevelSet(const LevelSet& set, std::string_view name, bool locked,
                          std::string_view code);
// Asks the player for an edit code and returns what was typed.
using CodeQuestion = std::function<std::string()>;
LoadResult readLevelSet(std::string_view name, LevelSet& set, const CodeQuestion& askCode = {});

} // namespace kajuta
