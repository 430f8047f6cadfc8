#pragma once
// The solutions shipped with the game's own level sets: for each set its cabins in the text
// form and, cabin by cabin, a shortest solution as a key script fragment (built in from
// data/levels and data/solutions).
//
// Contract:
// - shippedSolution gives the keys of cabin `number` of the set whose cabins have the hash
//   `setHash` (progress.h), each with its time from the fragment's first key; nothing when
//   no shipped set has those cabins (a set changed in the editor is not one of them), or
//   the set has no such cabin.

#include "controls/keyscript.h"

#include <optional>
#include <string>
#include <vector>

namespace kajuta {

struct ShippedSet {
    const char* name;
    const char* levels;                 // the text form of the set's cabins
    std::vector<const char*> solutions; // one key script fragment per cabin, in order
};

const std::vector<ShippedSet>& shippedSets();

std::optional<std::vector<ScriptKey>> shippedSolution(const std::string& setHash, int number);

} // namespace kajuta
