/*
 * Finds a solution by comparing the caller's hash with the hashes of the built-in sets, then
 * parses the key script of the cabin asked for. The sets are parsed and hashed once, on the first
 * call; after that one index walks both lists, so shippedSets has to keep its order.
 */
#include "game/shipped_solutions.h"

#include "files/progress.h"
#include "model/cabin_text.h"

namespace kajuta {

namespace {

std::string hashOf(const ShippedSet& set) {
    const CabinTextResult parsed = parseCabinText(set.levels);
    if (parsed.error) {
        return {};
    }
    std::vector<CabinGrid> grids;
    for (const TextCabin& cabin : parsed.cabins) {
        grids.push_back(cabin.grid);
    }
    return levelSetHash(grids);
}

} // namespace

std::optional<std::vector<ScriptKey>> shippedSolution(const std::string& setHash, int number) {
    static const std::vector<std::string> hashes = [] {
        std::vector<std::string> all;
        for (const ShippedSet& set : shippedSets()) {
            all.push_back(hashOf(set));
        }
        return all;
    }();
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        const ShippedSet& set = shippedSets()[i];
        if (hashes[i] != setHash || number < 1 ||
            static_cast<std::size_t>(number) > set.solutions.size()) {
            continue;
        }
        ParsedScript script = parseKeyScript(set.solutions[static_cast<std::size_t>(number - 1)]);
        if (script.error || script.keys.empty()) {
            return std::nullopt;
        }
        // Keys at 700000 and 950000 become 0 and 250000. The first time is kept apart because the
        // loop changes the front key too.
        const std::uint64_t first = script.keys.front().timeMicros;
        for (ScriptKey& key : script.keys) {
            key.timeMicros -= first;
        }
        return script.keys;
    }
    return std::nullopt;
}

} // namespace kajuta
