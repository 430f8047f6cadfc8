// The saved-game reader on any file, next to level sets that are whole, empty, locked,
// short, or a directory: a sound file continues the game exactly as it says and writes back
// to the same bytes; anything else changes nothing and has a message for the box.
#include "files/level_set.h"
#include "files/level_set_contents.h"
#include "files/saved_game.h"
#include "fuzz_support.h"
#include "model/cabin_text.h"
#include "platform/session.h"

#include <algorithm>
#include <cctype>
#include <map>

using namespace kajuta;
using namespace kajuta::fuzz;

namespace {

// Byte 0 holds the name's length, so the name starts at 1 and has ten bytes before the lives at
// 11. The cabin number is a low byte at 12 and a high byte at 13, and the grid fills the rest of
// the 322 bytes.
constexpr int NameOffset = 1;
constexpr int LivesOffset = 11;
constexpr int NumberOffset = 12;
constexpr int GridOffset = 14;

// The level sets of the game directory that a saved game may name, by lower-case name.
std::map<std::string, std::vector<CabinGrid>> levelSets;

Bytes setBytes(const std::vector<CabinGrid>& grids, bool locked) {
    LevelSet set;
    for (std::size_t i = 0; i < grids.size(); ++i) {
        // A new LevelSet already holds one blank cabin, so only the second grid onwards needs one
        // appended. With no grids the blank cabin stays in the list while the count is 0.
        if (i > 0) {
            appendCabin(set);
        }
        set.cabins[i].cells = grids[i];
    }
    set.cabinCount = static_cast<std::uint8_t>(grids.size());
    return levelSetBytes(set, locked, "abc");
}

std::vector<CabinGrid> defaultCabins() {
    const std::optional<Bytes> text = tryReadFile(KAJUTA_SOURCE_DIR "/data/levels/morvi.txt");
    check(text.has_value(), "the default level set's text can be read");
    const CabinTextResult parsed =
        parseCabinText(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    check(!parsed.error && !parsed.cabins.empty(), "the default level set's text parses");
    std::vector<CabinGrid> grids;
    for (const TextCabin& cabin : parsed.cabins) {
        grids.push_back(cabin.grid);
    }
    return grids;
}

void makeLevelSets() {
    const std::vector<CabinGrid> morvi = defaultCabins();
    // Taking the first two needs a default set of at least two cabins.
    const std::vector<CabinGrid> locked(morvi.begin(), morvi.begin() + 2);
    putFile("DANE/morvi.gra", setBytes(morvi, false));
    putFile("DANE/zamek.gra", setBytes(locked, true));
    putFile("DANE/pusty.gra", setBytes({}, false));
    Bytes shortSet = setBytes(morvi, false);
    // The cut falls seven bytes into the second cabin's grid, after one whole cabin.
    shortSet.resize(LevelSetPrefixBytes + GridBytes + 7);
    putFile("DANE/krotki.gra", shortSet);
    fs::create_directory("DANE/katalog.gra");
    // The short set and the directory are left out, so a saved game naming them is expected to be
    // refused. The keys must be lower case, because continuedSet looks names up that way, and a
    // readable set added above must be added here too.
    levelSets = {{"morvi", morvi}, {"zamek", locked}, {"pusty", {}}};
}

std::string lowerCase(std::string text) {
    // The parameter is unsigned because std::tolower is undefined for negative values, and a name
    // from the input can hold bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// When whole is false the other fields keep their defaults. The grid points into the input itself,
// so it is valid only during the current call.
struct SavedFields {
    bool whole = false;
    std::string name;
    std::uint8_t lives = 0;
    std::int16_t number = 0;
    const std::uint8_t* grid = nullptr;
};

SavedFields decode(const std::uint8_t* data, std::size_t size) {
    SavedFields fields;
    // The size is tested first, so data[0] is not read from an empty input.
    fields.whole = size >= SavedGameBytes && data[0] <= LevelSetNameMaximum;
    if (!fields.whole) {
        return fields;
    }
    fields.name.assign(reinterpret_cast<const char*>(data) + NameOffset, data[0]);
    fields.lives = data[LivesOffset];
    // The number is signed: bytes FF FF give -1, which continuedSet refuses.
    fields.number = static_cast<std::int16_t>(data[NumberOffset] | (data[NumberOffset + 1] << 8));
    fields.grid = data + GridOffset;
    return fields;
}

// The level set a sound saved game continues with, or nothing.
const std::vector<CabinGrid>* continuedSet(const SavedFields& fields) {
    if (!fields.whole || fields.number < 0 || !usableFileName(fields.name + ".gra")) {
        return nullptr;
    }
    // "MORVI" finds the set "morvi", yet checkContinued still expects the run to keep the spelling
    // of the file. Numbers from 0 to the set's size pass: the two-cabin set takes 0, 1 and 2 but
    // not 3, and the empty set takes only 0.
    const auto found = levelSets.find(lowerCase(fields.name));
    if (found == levelSets.end() ||
        static_cast<std::size_t>(fields.number) > found->second.size()) {
        return nullptr;
    }
    return &found->second;
}

// The run is taken by value because moveOn changes it; the caller's run must still have the saved
// cabin as its current one when checkWrittenBack saves it.
void checkContinued(const SavedFields& fields, const std::vector<CabinGrid>& set, GameRun run) {
    check(run.levelSet.name == fields.name, "LevelSetName is the saved one");
    check(run.lives == fields.lives, "Lives is the saved value");
    check(run.cabinNumber == fields.number, "CabinNumber is the saved value");
    check(run.levelSet.cabinCount == set.size(), "CabinCount is the set's count");
    check(listIsSound(run.levelSet, set.size()), "the list is the set's list");
    const std::vector<CabinGrid> grids = gridsOf(run.levelSet);
    check(set.empty() ? grids == std::vector<CabinGrid>(1) : grids == set,
          "the list holds the set's cabins");
    const Cabin* saved = run.currentCabin();
    check(saved != nullptr && saved == &*run.savedCabin, "the saved cabin is played first");
    check(std::equal(saved->cells.bytes.begin(), saved->cells.bytes.end(), fields.grid),
          "the saved cabin holds the saved grid");
    // The game moves on only from a cabin before the set's last (an empty set's one blank
    // cabin is not counted): after the last, it shows the end instead.
    if (static_cast<std::size_t>(fields.number) >= set.size()) {
        return;
    }
    run.moveOn();
    // The saved number counts from 1 and the list from 0, so the same number indexes the following
    // cabin: 1 leads to cabins[1], the second. Comparing addresses tells apart cabins with equal
    // grids.
    const Cabin* next = &run.levelSet.cabins[static_cast<std::size_t>(fields.number)];
    check(run.currentCabin() == next, "the saved cabin leads on to the cabin after it");
}

void checkWrittenBack(const std::uint8_t* data, const GameRun& run) {
    const SavedGamePlace place{run.levelSet.name, run.lives, run.cabinNumber};
    const WriteResult written = writeSavedGame("back.sav", place, *run.currentCabin());
    check(written.written(), "a continued game can be saved again");
    const std::optional<Bytes> out = tryReadFile("DANE\\back.sav");
    // The size is checked before the comparisons below, which rely on all 322 bytes being there.
    check(out && out->size() == SavedGameBytes, "a saved game is 322 bytes");
    const std::size_t nameEnd = NameOffset + data[0];
    check(std::equal(out->begin(), out->begin() + static_cast<std::ptrdiff_t>(nameEnd), data),
          "the name is written back as read");
    // The input may hold anything between the name and the lives, so these bytes are compared with
    // 0 and not with the input. For a five-letter name, nameEnd is 6 and bytes 6 to 10 must be 0.
    check(std::all_of(out->begin() + static_cast<std::ptrdiff_t>(nameEnd),
                      out->begin() + LivesOffset, [](std::uint8_t b) { return b == 0; }),
          "the bytes after the name are 0");
    // The length comes from the written file, so input bytes past the 322nd are ignored.
    check(std::equal(out->begin() + LivesOffset, out->end(), data + LivesOffset),
          "lives, cabin number and grid are written back as read");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterGameDirectory("saved-game");
    resetPlatform();
    // The level sets are written once and shared by every input; an input rewrites only fuzz.sav
    // and back.sav.
    makeLevelSets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    putFile("DANE/fuzz.sav", data, size);
    // The expected outcome is worked out from the raw bytes alone, so the reader's result is
    // judged against a separate decoding.
    const SavedFields fields = decode(data, size);
    const std::vector<CabinGrid>* set = continuedSet(fields);

    const SavedGameResult result = readSavedGame("fuzz.sav");

    if (set == nullptr) {
        check(!result.loaded() && !result.run.savedCabin, "an unsound saved game is not continued");
        check(!result.message.empty(), "an unsound saved game has a message");
        return 0;
    }
    check(result.loaded() && result.run.savedCabin.has_value(), "a sound saved game is continued");
    checkContinued(fields, *set, result.run);
    checkWrittenBack(data, result.run);
    return 0;
}
