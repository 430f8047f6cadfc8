#pragma once
// Key scripts: the text form in which keys are recorded and replayed.
//
// - Blank lines, and text from a "#" that starts a word to the end of the line, are ignored.
// - A line may begin with "@T" (its keys become available at T ms of virtual time) or "+D"
//   (D ms after the previous line's time); without either, its keys follow the previous
//   ones at once. Times may carry up to three decimals (microseconds), and reach at most
//   LatestScriptMillis (24 hours of virtual time): a later one is refused.
// - A key is a name (Enter Esc Backspace Tab Space Up Down Left Right Home End PgUp PgDn
//   Ins Del F1..F12), a single printable character, a double-quoted string whose characters
//   are typed one by one (\" and \\ escape), or code:N for the raw byte N (0..255).
//   "code:0 code:N" is one extended key with scan code N.
// - readKeyScriptFile reads a file, a pipe or a device of at most LargestKeyScriptBytes;
//   a directory, or anything larger, is refused.
// - parseKeyScript refuses a script with an unknown word, a bad time or an unterminated
//   string: it returns the line and what is wrong, and no events.

#include "platform/keyboard.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kajuta {

// The latest time a script may reach, in ms of virtual time: 24 hours, which a headless run
// plays through in minutes. --linger is held to it too.
constexpr std::uint64_t LatestScriptMillis = 24ull * 60 * 60 * 1000;
constexpr std::size_t LargestKeyScriptBytes = std::size_t{64} * 1024 * 1024;

struct ScriptError {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptKey> keys;
    std::optional<ScriptError> error;
};

ParsedScript parseKeyScript(std::string_view text);
// Reads and parses the key script in a host file. Nothing, and `problem` ("FILE:LINE: what",
// or "FILE: cannot read the key script"), when it cannot be read or is refused.
std::optional<std::vector<ScriptKey>> readKeyScriptFile(const std::string& hostFile,
                                                        std::string& problem);
// The word that names a key in a script ("Up", "a", "code:35").
std::string keyScriptWord(const KeyPress& key);
// One line of a recorded script: "@T word".
std::string keyScriptLine(const ScriptKey& key);

} // namespace kajuta
