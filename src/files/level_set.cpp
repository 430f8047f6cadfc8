/*
 * Turns a level set into the bytes of its file and back. Writing builds the header, scrambles it,
 * appends the count, the reserved byte and the grids, and hands the whole to writeHostFile.
 * Reading first fills a separate LevelSetContents and checks its length, then lets the header's
 * marker and the edit code decide, and only then does installLevelSet replace the cabins. That
 * order keeps the cabins in memory intact when a load fails or is refused.
 */
#include "files/level_set.h"

#include "files/file_messages.h"
#include "files/level_set_contents.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/random.h"

#include <algorithm>
#include <sys/stat.h>

namespace kajuta {

namespace {

constexpr std::string_view OpenMarker = "NIE";
constexpr std::string_view LockedMarker = "KOD";
// Six characters, so that marker, length byte and filler come to exactly the ten header
// characters.
constexpr std::string_view OpenFiller = "MorviK";
constexpr int RandomByteLimit = 255; // random bytes are 0..254

// The lowest bit comes round to the top, 0x01 to 0x80, so nothing is lost and rotateLeft can undo
// it.
std::uint8_t rotateRight(std::uint8_t a) {
    return static_cast<std::uint8_t>((a >> 1) | (a << 7));
}

std::uint8_t rotateLeft(std::uint8_t a) {
    return static_cast<std::uint8_t>((a << 1) | (a >> 7));
}

// Both new values are worked out before either is stored, since each needs the other's old bits.
// 0x12 and 0x35 become 0x11 and 0x36; a second exchange restores them.
void exchangeLowBits(std::uint8_t& a, std::uint8_t& b) {
    const std::uint8_t newA = static_cast<std::uint8_t>((a & 0xFC) | (b & 0x03));
    const std::uint8_t newB = static_cast<std::uint8_t>((b & 0xFC) | (a & 0x03));
    a = newA;
    b = newB;
}

// Sums wrap at 256, which lets unscrambleHeader subtract by adding the negated value.
void add(std::uint8_t& a, std::uint8_t& b, std::uint8_t addend) {
    a = static_cast<std::uint8_t>(a + addend);
    b = static_cast<std::uint8_t>(b + addend);
}

// The view points into the header itself and is valid only as long as that header lives.
std::string_view marker(const LevelSetHeader& header) {
    return {reinterpret_cast<const char*>(header.data()), LockedMarker.size()};
}

LevelSetHeader buildHeader(bool locked, std::string_view code) {
    std::string text(locked ? LockedMarker : OpenMarker);
    if (locked) {
        // A longer code is cut to six characters, so the length byte stays within what
        // codeAccepted takes. The code "ABC" fills 3 + 1 + 3 characters and leaves three for
        // random bytes.
        const std::string_view kept = code.substr(0, EditCodeMaximum);
        text.push_back(static_cast<char>(kept.size()));
        text.append(kept);
        while (text.size() < HeaderCharacters) {
            text.push_back(static_cast<char>(random(RandomByteLimit)));
        }
    } else {
        text.push_back(static_cast<char>(OpenFiller.size()));
        text.append(OpenFiller);
    }
    LevelSetHeader header{};
    // Both branches give exactly HeaderCharacters characters; a longer text would be copied past
    // the end of the array.
    std::copy(text.begin(), text.end(), header.begin());
    return header;
}

// Asks for the code and compares it with the code the header holds.
bool codeAccepted(const LevelSetHeader& header, const CodeQuestion& askCode) {
    const std::size_t length = header[3];
    const std::string typed = askCode();
    // Characters start at index 4, so six is the most that fits in ten; a larger length from a
    // file would read beyond the header. The question has been asked by then, so the player sees
    // it in this case too.
    if (length > EditCodeMaximum) {
        return false;
    }
    const std::string stored(reinterpret_cast<const char*>(header.data()) + 4, length);
    return typed == stored;
}

bool loadGoesAhead(const LevelSetHeader& header, const CodeQuestion& askCode) {
    // Without askCode any marker passes, even an unknown one. With it, an open set passes unasked,
    // a locked one depends on the code, and any other marker is refused.
    if (marker(header) == OpenMarker || !askCode) {
        return true;
    }
    if (lockedHeader(header)) {
        return codeAccepted(header, askCode);
    }
    return false;
}

LoadResult problem(LoadOutcome outcome, std::string message, std::string detail) {
    return LoadResult{outcome, std::move(message), std::move(detail)};
}

} // namespace

bool lockedHeader(const LevelSetHeader& header) {
    return marker(header) == LockedMarker;
}

// Works on pairs, which needs an even header length. Only the first byte of a pair is rotated. The
// pair 0x4E, 0x49 ("NI") turns to 0x27, 0x49, then 0x72, 0x94 after the first addend, 0x70, 0x96
// after the exchange, and 0x17, 0x3D after the second addend.
void scrambleHeader(LevelSetHeader& header) {
    for (std::size_t i = 0; i < header.size(); i += 2) {
        std::uint8_t a = header[i];
        std::uint8_t b = header[i + 1];
        a = rotateRight(a);
        add(a, b, HeaderAddendFirst);
        exchangeLowBits(a, b);
        add(a, b, HeaderAddendSecond);
        header[i] = a;
        header[i + 1] = b;
    }
}

// Takes the steps of scrambleHeader in reverse order; any other order would not give the bytes
// back. 0x17, 0x3D goes through 0x70, 0x96, then 0x72, 0x94, then 0x27, 0x49 to 0x4E, 0x49.
void unscrambleHeader(LevelSetHeader& header) {
    for (std::size_t i = 0; i < header.size(); i += 2) {
        std::uint8_t a = header[i];
        std::uint8_t b = header[i + 1];
        add(a, b, static_cast<std::uint8_t>(-HeaderAddendSecond));
        exchangeLowBits(a, b);
        add(a, b, static_cast<std::uint8_t>(-HeaderAddendFirst));
        a = rotateLeft(a);
        header[i] = a;
        header[i + 1] = b;
    }
}

std::string levelSetName(std::string_view name) {
    // The extension goes first, then the cut: "ABCDEFGHIJKL.gra" gives "ABCDEFGHIJ".
    return withoutExtension(name).substr(0, LevelSetNameMaximum);
}

Bytes levelSetBytes(const LevelSet& set, bool locked, std::string_view code) {
    const std::uint8_t count = set.cabinCount;
    LevelSetHeader header = buildHeader(locked, code);
    scrambleHeader(header);
    Bytes bytes;
    bytes.reserve(LevelSetPrefixBytes + GridBytes * static_cast<std::size_t>(count));
    // The length byte stays outside the scrambling. Two cabins give 13 + 2 * 308 = 629 bytes in
    // all.
    bytes.push_back(HeaderCharacters);
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.push_back(count);
    bytes.push_back(set.reservedByte);
    // The loop below indexes the list without a check of its own, so a count beyond the list has
    // to stop here.
    if (count > set.cabins.size()) {
        runtimeError(ErrorCode::RangeCheck, "the cabin list holds fewer cabins than its count");
    }
    for (int i = 0; i < count; ++i) {
        const CabinGrid& grid = set.cabins[static_cast<std::size_t>(i)].cells;
        bytes.insert(bytes.end(), grid.bytes.begin(), grid.bytes.end());
    }
    return bytes;
}

WriteResult writeLevelSetFile(const LevelSet& set, const std::string& hostFile,
                              std::string_view shownName, bool locked, std::string_view code,
                              FileReplacing replacing) {
    const Bytes bytes = levelSetBytes(set, locked, code);
    std::string reason;
    if (writeHostFile(hostFile, bytes, &reason, replacing) != WriteStatus::Written) {
        return WriteResult{WriteOutcome::Failed, writeFailedText(shownName), reason};
    }
    return WriteResult{};
}

WriteResult writeLevelSet(const LevelSet& set, std::string_view name, bool locked,
                          std::string_view code) {
    const std::string typed = withoutExtension(name);
    // The name is judged before it becomes part of a path, so a refused name never reaches the
    // file system.
    if (std::string refusal = writeRefusalText(name); !refusal.empty()) {
        return WriteResult{WriteOutcome::NameRefused, std::move(refusal),
                           "the name cannot be used as a file name the menu reads"};
    }
    return writeLevelSetFile(set, hostPath("DANE\\" + std::string(name)), typed, locked, code);
}

LoadOutcome readLevelSetContents(std::string_view gamePath, LevelSetContents& contents,
                                 std::string& detail) {
    if (!pathExists(gamePath)) {
        detail = "file not found: " + hostPath(gamePath);
        return LoadOutcome::Missing;
    }
    return readLevelSetHostFile(hostPath(gamePath), contents, detail);
}

LoadOutcome readLevelSetHostFile(const std::string& hostFile, LevelSetContents& contents,
                                 std::string& detail) {
    struct stat info {};
    // Asked before reading, so that an absent file is reported as Missing and a failed read as
    // Unreadable.
    if (stat(hostFile.c_str(), &info) != 0) {
        detail = "file not found: " + hostFile;
        return LoadOutcome::Missing;
    }
    const std::optional<Bytes> bytes = tryReadHostFile(hostFile, LevelSetLargestBytes);
    if (!bytes) {
        detail = "cannot read the file " + hostFile;
        return LoadOutcome::Unreadable;
    }
    // Offset 11 is read only when the whole prefix is there. A shorter file counts as having no
    // cabins, still needs 13 bytes, and so ends as Damaged. Bytes beyond the needed length are
    // accepted and ignored.
    const std::size_t count = bytes->size() >= LevelSetPrefixBytes ? (*bytes)[11] : 0;
    const std::size_t needed = LevelSetPrefixBytes + GridBytes * count;
    if (bytes->size() < needed) {
        detail = "read past the end of " + hostFile + " (" + std::to_string(bytes->size()) +
                 " of " + std::to_string(needed) + " bytes)";
        return LoadOutcome::Damaged;
    }
    // Starts at offset 1, past the length byte, whose value is not checked.
    std::copy_n(bytes->begin() + 1, HeaderCharacters, contents.header.begin());
    unscrambleHeader(contents.header);
    contents.count = static_cast<std::uint8_t>(count);
    contents.reserved = (*bytes)[12];
    contents.grids.assign(count, CabinGrid{});
    for (std::size_t i = 0; i < count; ++i) {
        const auto from =
            bytes->begin() + static_cast<std::ptrdiff_t>(LevelSetPrefixBytes + GridBytes * i);
        std::copy_n(from, GridBytes, contents.grids[i].bytes.begin());
    }
    return LoadOutcome::Loaded;
}

void installLevelSet(const LevelSetContents& contents, LevelSet& set) {
    // The list has at least one cabin even for a count of 0, while cabinCount still takes the 0
    // from the file. Cabins are made new, so nothing but the grids carries over into them.
    std::vector<Cabin> cabins(std::max<std::size_t>(contents.grids.size(), 1));
    for (std::size_t i = 0; i < contents.grids.size(); ++i) {
        cabins[i].cells = contents.grids[i];
    }
    set.cabins = std::move(cabins);
    set.cabinCount = contents.count;
    set.reservedByte = contents.reserved;
    set.locked = lockedHeader(contents.header);
}

LoadResult readLevelSet(std::string_view name, LevelSet& set, const CodeQuestion& askCode) {
    const std::string typed = withoutExtension(name);
    // An unusable name is answered as Missing without a look at the disk.
    if (!usableFileName(name)) {
        return problem(LoadOutcome::Missing, levelSetMissingText(typed),
                       "the name cannot be used as a file name: " + std::string(name));
    }
    LevelSetContents contents;
    std::string detail;
    const LoadOutcome outcome =
        readLevelSetContents("DANE\\" + std::string(name), contents, detail);
    if (outcome == LoadOutcome::Missing) {
        return problem(outcome, levelSetMissingText(typed), detail);
    }
    if (outcome == LoadOutcome::Unreadable) {
        return problem(outcome, levelSetUnreadableText(typed), detail);
    }
    if (outcome == LoadOutcome::Damaged) {
        return problem(outcome, levelSetDamagedText(typed), detail);
    }
    // Set before the code is asked for, so a refused load still leaves the new name in the set.
    set.name = levelSetName(name);
    if (!loadGoesAhead(contents.header, askCode)) {
        return problem(LoadOutcome::Refused, "", "");
    }
    installLevelSet(contents, set);
    return LoadResult{LoadOutcome::Loaded, "", ""};
}

} // namespace kajuta
