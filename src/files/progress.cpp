/*
 * Turns the player's progress into text and back, computes the hashes that tell level sets apart,
 * and merges each new solve into what is kept. Parsing goes line by line: a heading selects a set,
 * and the cabin lines after it fill that set until the next heading. The first bad line ends the
 * parse with no result at all. Writing must keep to the word order and hash form that parsing
 * demands, so the two change together.
 */
#include "files/progress.h"

#include "controls/keyscript.h"

#include <charconv>
#include <cstdio>

namespace kajuta {

namespace {

// The offset basis and prime of 64-bit FNV-1a. Other values would change every hash, and progress
// already stored would no longer be found under its set.
constexpr std::uint64_t HashOffset = 14695981039346656037ull;
constexpr std::uint64_t HashPrime = 1099511628211ull;
constexpr int MostCabins = 255;
constexpr std::size_t HashDigits = 16;

// Splits at spaces and drops the empty pieces, so a run of spaces counts as one; a tab does not
// separate. The results point into line and must not outlive its text.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = line.find(' ', start);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        if (stop > start) {
            result.push_back(line.substr(start, stop - start));
        }
        start = stop + 1;
    }
    return result;
}

// Accepts text only when from_chars consumes all of it: "12" passes, while "", "12x", "+12" and a
// value too large for Number give nothing. A minus sign fails for the unsigned types.
template <typename Number> std::optional<Number> number(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Lower case only, as hexOf writes it: the hash is a map key compared as text, so an upper-case
// spelling would become a separate set.
bool isHash(std::string_view text) {
    return text.size() == HashDigits &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::optional<KeyPress> keyNamed(std::string_view word) {
    const ParsedScript parsed = parseKeyScript(word);
    // A script word may parse into something other than one plain key; only a single key with no
    // time of its own fits a solution, where the pass gives the timing.
    if (parsed.error || parsed.keys.size() != 1 || parsed.keys.front().timeMicros != 0) {
        return std::nullopt;
    }
    return parsed.keys.front().key;
}

std::optional<PlayedKey> playedKey(std::string_view word) {
    // Splits at the first colon, so "16:Up" gives pass 16 and key "Up", and any later colon stays
    // in the key's name.
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> pass = number<std::uint32_t>(word.substr(0, colon));
    const std::optional<KeyPress> key = keyNamed(word.substr(colon + 1));
    if (!pass || !key) {
        return std::nullopt;
    }
    return PlayedKey{*pass, *key};
}

// "[set HASH NAME]": the hash, and the name (which may hold spaces).
std::optional<std::pair<std::string, std::string>> setHeading(std::string_view line) {
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') {
        return std::nullopt;
    }
    const std::string_view inside = line.substr(1, line.size() - 2);
    if (!inside.starts_with("set ") || inside.size() < 4 + HashDigits) {
        return std::nullopt;
    }
    const std::string_view hash = inside.substr(4, HashDigits);
    if (!isHash(hash)) {
        return std::nullopt;
    }
    // In "[set 0123456789abcdef morvi]" this leaves " morvi". Only the one separating space is
    // dropped; further leading spaces belong to the name.
    std::string_view name = inside.substr(4 + HashDigits);
    if (!name.empty() && name.front() == ' ') {
        name.remove_prefix(1);
    }
    return std::pair{std::string(hash), std::string(name)};
}

// "cabin N = keys K ms T hints yes|no solution P:KEY ...": the number and the cabin.
std::optional<std::string> cabinLine(std::string_view line, SetProgress& set) {
    const std::vector<std::string_view> w = words(line);
    // Ten words are the least: the solution's keys start at word 10 and may be absent, as for a
    // cabin solved only from a saved game.
    if (w.size() < 10 || w[0] != "cabin" || w[2] != "=" || w[3] != "keys" || w[5] != "ms" ||
        w[7] != "hints" || w[9] != "solution") {
        return "expected cabin N = keys K ms T hints yes|no solution ...";
    }
    const std::optional<int> cabin = number<int>(w[1]);
    if (!cabin || *cabin < 1 || *cabin > MostCabins) {
        return "the cabin's number must be 1 to 255";
    }
    CabinProgress progress;
    const std::optional<std::uint32_t> keys = number<std::uint32_t>(w[4]);
    const std::optional<std::uint64_t> ms = number<std::uint64_t>(w[6]);
    if (!keys || !ms || (w[8] != "yes" && w[8] != "no")) {
        return "bad keys, ms or hints";
    }
    progress.fewestKeys = *keys;
    progress.shortestMs = *ms;
    progress.hintsUsed = w[8] == "yes";
    for (std::size_t i = 10; i < w.size(); ++i) {
        const std::optional<PlayedKey> key = playedKey(w[i]);
        if (!key) {
            return "bad solution key " + std::string(w[i]);
        }
        progress.solution.push_back(*key);
    }
    // Stored only once the whole line has parsed, so a bad line leaves the set as it was. A second
    // line for the same cabin replaces the first.
    set.cabins[*cabin] = std::move(progress);
    return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // The '\r' is stripped so that files with CRLF line ends parse too.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

void addGrid(std::uint64_t& hash, const CabinGrid& grid) {
    for (const TileCode tile : grid.bytes) {
        // XOR first, then multiply, wrapping modulo 2^64. The result depends on the order of cells
        // and grids, so the same cabins in another order make another set.
        hash = (hash ^ tile) * HashPrime;
    }
}

std::string hexOf(std::uint64_t hash) {
    char text[HashDigits + 1];
    // Zero-padded to 16 digits, because isHash refuses anything shorter; the extra char in the
    // buffer is for the terminating zero.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

std::optional<Progress> parseProgress(std::string_view text, ProgressFault* fault) {
    Progress progress;
    // Points into progress.sets. Adding further sets does not move it, as std::map keeps its
    // elements in place.
    SetProgress* set = nullptr;
    int lineNumber = 0;
    const auto fail = [&](std::string message) -> std::optional<Progress> {
        if (fault != nullptr) {
            *fault = {lineNumber, std::move(message)};
        }
        return std::nullopt;
    };
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so a fault names the line as an
        // editor shows it.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            const auto heading = setHeading(line);
            if (!heading) {
                return fail("expected [set HASH NAME]");
            }
            // A heading whose hash came before reopens that set: its cabins stay and the later
            // name wins.
            set = &progress.sets[heading->first];
            set->name = heading->second;
            continue;
        }
        if (set == nullptr) {
            return fail("a cabin before any [set HASH NAME]");
        }
        if (std::optional<std::string> problem = cabinLine(line, *set)) {
            return fail(std::move(*problem));
        }
    }
    return progress;
}

std::string progressText(const Progress& progress) {
    std::string text = "# Kajuta progress: the cabins solved in each level set, told apart by a\n"
                       "# hash of its cabins. Written by the game; the menu's F2 lists it.\n";
    for (const auto& [hash, set] : progress.sets) {
        text += "\n[set " + hash + " " + set.name + "]\n";
        for (const auto& [number, cabin] : set.cabins) {
            text += "cabin " + std::to_string(number) + " = keys " +
                    std::to_string(cabin.fewestKeys) + " ms " + std::to_string(cabin.shortestMs) +
                    " hints " + (cabin.hintsUsed ? "yes" : "no") + " solution";
            for (const PlayedKey& key : cabin.solution) {
                text += " " + std::to_string(key.pass) + ":" + keyScriptWord(key.key);
            }
            text += "\n";
        }
    }
    return text;
}

std::string levelSetHash(const std::vector<CabinGrid>& grids) {
    std::uint64_t hash = HashOffset;
    for (const CabinGrid& grid : grids) {
        addGrid(hash, grid);
    }
    return hexOf(hash);
}

std::string cabinListHash(const LevelSet& set) {
    std::uint64_t hash = HashOffset;
    // The list and its count may differ in length; the smaller bound keeps the loop within both.
    const std::size_t count = std::min<std::size_t>(set.cabinCount, set.cabins.size());
    for (std::size_t i = 0; i < count; ++i) {
        addGrid(hash, set.cabins[i].cells);
    }
    return hexOf(hash);
}

void recordSolved(Progress& progress, const std::string& hash, const std::string& name, int cabin,
                  const Solve& solve) {
    SetProgress& set = progress.sets[hash];
    set.name = name;
    // Must be asked before the next line, where operator[] inserts the cabin and would make it
    // look solved already.
    const bool first = set.cabins.find(cabin) == set.cabins.end();
    CabinProgress& kept = set.cabins[cabin];
    if (first) {
        kept.hintsUsed = solve.afterHint;
    } else if (!solve.afterHint) {
        kept.hintsUsed = false;
    }
    // By now the cabin is in the map, so it counts as solved even though its keys and time stay 0.
    if (solve.keys == 0) {
        return; // a solve from a saved game: no whole play to measure
    }
    // A kept 0 means not measured yet, so the first whole play is taken. Keys and time are judged
    // apart: after 12 keys in 4500 ms, then 15 keys in 3000 ms, the record is 12 keys, 3000 ms and
    // the first play's solution. A tie keeps the older one.
    if (kept.fewestKeys == 0 || solve.keys < kept.fewestKeys) {
        kept.fewestKeys = solve.keys;
        kept.solution = solve.solution;
    }
    if (kept.shortestMs == 0 || solve.ms < kept.shortestMs) {
        kept.shortestMs = solve.ms;
    }
}

} // namespace kajuta
