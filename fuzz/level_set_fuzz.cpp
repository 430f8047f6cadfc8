// The level-set reader on any file: what it accepts writes back to the same bytes, what it
// refuses or finds damaged changes nothing, and the code prompt only opens for "KOD".
#include "dialogs/prompt.h"
#include "files/level_set.h"
#include "fuzz_support.h"
#include "platform/session.h"
#include "screen/graphics.h"

#include <algorithm>
#include <cstring>
#include <string_view>

using namespace kajuta;
using namespace kajuta::fuzz;

namespace {

// The 6 is the length byte for the six letters after it: 3 marker bytes, 1 length byte and 6
// letters fill the 10 header characters.
constexpr std::string_view OpenHeader = "NIE\x06MorviK";

// A view of the raw input that works out, apart from the reader under test, what the file should
// hold. It doesn't own the bytes, so they must outlive it.
struct FileView {
    const std::uint8_t* data;
    std::size_t size;

    // Surplus bytes after the last grid still leave a file whole; a file cut anywhere inside its
    // declared grids is not.
    bool whole() const { return size >= LevelSetPrefixBytes && size >= needed(); }
    // A file of 11 bytes or fewer has no count byte and counts as 0, which keeps needed() usable
    // on any size.
    std::size_t count() const { return size > 11 ? data[11] : 0; }
    std::size_t needed() const { return LevelSetPrefixBytes + GridBytes * count(); }
    LevelSetHeader header() const {
        LevelSetHeader header{};
        // Byte 0 is the length byte, so 5 bytes of input give 4 header characters. The rest stay 0
        // and are unscrambled with them.
        const std::size_t given = size > 1 ? std::min<std::size_t>(size - 1, HeaderCharacters) : 0;
        std::copy_n(data + (given > 0 ? 1 : 0), given, header.begin());
        unscrambleHeader(header);
        return header;
    }
};

// The result points into the header passed in, so callers keep that header in a local for as long
// as they use the marker.
std::string_view markerOf(const LevelSetHeader& header) {
    return {reinterpret_cast<const char*>(header.data()), 3};
}

std::size_t codeLength(const LevelSetHeader& header) {
    return header[3];
}

// The length byte comes from the input and may be as high as 255; clipping it keeps the copy
// within the code field. readAsEditor tests the unclipped length separately.
std::string storedCode(const LevelSetHeader& header) {
    const std::size_t length = std::min<std::size_t>(codeLength(header), EditCodeMaximum);
    return {reinterpret_cast<const char*>(header.data()) + 4, length};
}

// A code the prompt can take key by key: no 0 (the start of an extended key), Backspace or
// Enter.
bool typeable(const std::string& code) {
    return std::none_of(code.begin(), code.end(), [](char c) {
        const auto key = static_cast<std::uint8_t>(c);
        return key == 0 || key == KeyCode::Backspace || key == KeyCode::Enter;
    });
}

void typeCode(const std::string& code) {
    std::vector<KeyPress> keys;
    for (char c : code) {
        keys.push_back(KeyPress{static_cast<std::uint8_t>(c), 0});
    }
    keys.push_back(KeyPress{KeyCode::Enter, 0});
    typeKeys(keys);
}

// Keys that no prompt took would otherwise answer the prompt of a later input, since the queue
// outlives one call.
void drainKeys() {
    while (keyPressed()) {
        readKey();
    }
}

bool screenIsBlank() {
    const auto& screen = framebuffer();
    return std::all_of(screen.begin(), screen.end(), [](std::uint8_t c) { return c == 0; });
}

bool gridsMatchFile(const FileView& file, const LevelSet& set) {
    const std::vector<CabinGrid> grids = gridsOf(set);
    // A count of 0 still loads as a list of one blank cabin, while cabinCount stays 0.
    if (file.count() == 0) {
        return grids.size() == 1 && grids[0] == CabinGrid{};
    }
    if (grids.size() != file.count()) {
        return false;
    }
    for (std::size_t i = 0; i < grids.size(); ++i) {
        // Grids lie end to end after the prefix, so grid 2 starts 2 * GridBytes past it. This
        // stays inside the input only for a whole file.
        const std::uint8_t* cells = file.data + LevelSetPrefixBytes + GridBytes * i;
        if (!std::equal(grids[i].bytes.begin(), grids[i].bytes.end(), cells)) {
            return false;
        }
    }
    return true;
}

// Call this only for a whole file: byte 12 and the grids are read without a size check. All four
// checks report the same property text.
void checkLoadedFrom(const FileView& file, const LevelSet& set, const char* property) {
    check(set.cabinCount == file.count(), property);
    check(set.reservedByte == file.data[12], property);
    check(listIsSound(set, file.count()), property);
    check(gridsMatchFile(file, set), property);
}

// The editor's read: asks for the code of a locked set, refuses a foreign marker unasked.
void readAsEditor(const FileView& file, LevelSet& set) {
    const LevelSetHeader header = file.header();
    const std::string_view marker = markerOf(header);
    const std::string stored = storedCode(header);
    // The parity of the size picks the answer: an even size types the stored code if the prompt
    // can take it, anything else types "q". Both the accepting and the refusing path can thus be
    // reached from the input alone.
    const bool typeStored = file.size % 2 == 0 && typeable(stored);
    const std::string typed = typeStored ? stored : "q";
    const bool asks = file.whole() && marker == "KOD";
    // An overlong length byte refuses the set even when the clipped code was typed. A stored code
    // that is itself "q" is accepted at odd sizes too.
    const bool accepted =
        marker == "NIE" ||
        (marker == "KOD" && codeLength(header) <= EditCodeMaximum && typed == stored);
    // The keys must be queued before the read, because the prompt takes them during that call.
    typeCode(typed);
    const LevelSet before = set;

    const LoadResult result = readLevelSet("fuzz.gra", set, askLevelSetCode);

    // At least Enter was queued, so keys left over mean no prompt opened, and an empty queue means
    // one took them all.
    check(keyPressed() != asks, "the code is asked for exactly when the marker is KOD");
    drainKeys();
    // Damage is judged before the marker, so a short file with a KOD marker is reported as damaged
    // and opens no prompt.
    if (!file.whole()) {
        check(result.outcome == LoadOutcome::Damaged, "a short file is damaged");
        check(!result.message.empty(), "a damaged file has a message");
        check(set == before, "a damaged file changes nothing");
        return;
    }
    if (asks) {
        check(screenIsBlank(), "the code box is cleared after the prompt");
    }
    if (!accepted) {
        check(result.outcome == LoadOutcome::Refused, "a wrong code or marker refuses the set");
        check(result.message.empty(), "a refusal shows nothing");
        // Unlike a damaged file, a refused one has already given the set its name.
        LevelSet expected = before;
        expected.name = "fuzz";
        check(set == expected, "a refused set changes only its name");
        return;
    }
    check(result.outcome == LoadOutcome::Loaded, "an open set, or the right code, loads");
    checkLoadedFrom(file, set, "the editor's read holds the file's cabins");
}

Bytes fileBytes(const std::string& path) {
    const std::optional<Bytes> bytes = tryReadFile(path);
    check(bytes.has_value(), "a written level set can be read");
    return *bytes;
}

// Writes the loaded set back through the writer and compares the bytes that the format
// fixes: the length byte is always 10, the random padding of a locked set is free.
void writeBack(const FileView& file, const LevelSet& set) {
    const LevelSetHeader header = file.header();
    const std::string_view marker = markerOf(header);
    // The game's read also takes foreign markers; such a set counts as not locked here and must
    // come back with the fixed open header.
    const bool locked = marker == "KOD";
    const std::string code = locked ? storedCode(header) : "";
    const WriteResult written = writeLevelSet(set, "back.gra", locked, code);
    check(written.written(), "a loaded set can be written back");
    const Bytes out = fileBytes("DANE\\back.gra");

    // The size expected is needed(), not the input's size, as surplus bytes are not written back.
    // This check also keeps the next comparison inside the input.
    check(out.size() == file.needed(), "the written set has exactly its count's length");
    check(std::equal(out.begin() + 11, out.end(), file.data + 11),
          "count, reserved byte and grids are written back as read");
    check(out[0] == HeaderCharacters, "the header length byte is 10");
    LevelSetHeader outHeader{};
    std::copy_n(out.begin() + 1, HeaderCharacters, outHeader.begin());
    unscrambleHeader(outHeader);
    if (!locked) {
        check(std::equal(OpenHeader.begin(), OpenHeader.end(), outHeader.begin()),
              "an open set has the fixed open header");
        // Byte 0 is left out because the input's length byte may be anything, while the writer's
        // is fixed.
        if (std::equal(OpenHeader.begin(), OpenHeader.end(), header.begin())) {
            check(std::equal(out.begin() + 1, out.begin() + 11, file.data + 1),
                  "an open header is written back byte for byte");
        }
        return;
    }
    // Marker, length byte and code come first: a two-character code gives 4 + 2 = 6, leaving
    // characters 6 to 9 as padding.
    const std::size_t fixed = 4 + code.size();
    // The cast makes code characters above 127 compare equal where char is signed.
    check(std::equal(outHeader.begin(), outHeader.begin() + 3, header.begin()) &&
              outHeader[3] == code.size() &&
              std::equal(code.begin(), code.end(), outHeader.begin() + 4,
                         [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }),
          "a locked header keeps its marker and code");
    check(std::all_of(outHeader.begin() + static_cast<std::ptrdiff_t>(fixed), outHeader.end(),
                      [](std::uint8_t b) { return b < 255; }),
          "the padding of a locked header is random bytes 0..254");
}

// Needs the back.gra that writeBack left. The set arrives named "fuzz", so the name check shows
// that this read renamed it.
void readBack(const FileView& file, LevelSet& set) {
    const LoadResult again = readLevelSet("back.gra", set);
    check(again.loaded(), "a written set reads back");
    check(set.name == "back", "reading names the set");
    checkLoadedFrom(file, set, "the written set reads back to the same cabins");
}

} // namespace

// Runs once before the inputs; the directory, platform state and open graphics are then shared by
// all of them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterGameDirectory("level-set");
    resetPlatform();
    openGraphics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FileView file{data, size};
    // The reader takes a file name, so the input has to be on disk before either read.
    putFile("DANE/fuzz.gra", data, size);
    LevelSet editors;
    readAsEditor(file, editors);

    LevelSet games;
    // Values unlike a default set's make a stray change to the name or reserved byte show up in
    // the comparison for damaged files.
    games.name = "morvi";
    games.reservedByte = 7;
    const LevelSet before = games;
    // With no function to ask for a code, this read opens locked sets as well, so every whole
    // input goes on to the write and read-back.
    const LoadResult result = readLevelSet("fuzz.gra", games);
    if (!file.whole()) {
        check(result.outcome == LoadOutcome::Damaged, "a short file is damaged");
        check(games == before, "a damaged file changes nothing, the name included");
        return 0;
    }
    check(result.loaded(), "the game loads every whole file, whatever its marker");
    check(games.name == "fuzz", "reading names the set");
    checkLoadedFrom(file, games, "the game's read holds the file's cabins");
    writeBack(file, games);
    readBack(file, games);
    return 0;
}
