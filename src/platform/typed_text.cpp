/*
 * Reads typed UTF-8 from the front, one sequence at a time, and collects the characters the game
 * can take. Each pass measures a sequence by its lead byte, checks the bytes after it, adds at
 * most one character and drops what it read.
 */
#include "platform/typed_text.h"

#include <algorithm>

namespace kajuta {

namespace {

// The length of the UTF-8 sequence that `lead` begins; 0 for a byte that begins none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // The high bits give the length: 0xC4, the lead of "ą", masks to 0xC0, so two bytes.
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 0;
}

// True for an empty view, so a one-byte character passes.
bool continuesSequence(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
}

} // namespace

std::vector<std::uint8_t> typedCharacters(std::string_view utf8) {
    std::vector<std::uint8_t> characters;
    while (!utf8.empty()) {
        const auto lead = static_cast<unsigned char>(utf8.front());
        std::size_t length = sequenceLength(lead);
        // Length 0 has to become 1, or the loop would never advance. In 0xC4 0x41 only 0xC4 is
        // skipped, and "A" is still read.
        if (length == 0 || length > utf8.size() || !continuesSequence(utf8.substr(1, length - 1))) {
            length = 1; // a broken sequence: skip its first byte and look again
        } else if (length == 1) {
            if (lead >= 32 && lead < 127) {
                characters.push_back(lead);
            }
        } else {
            const std::string_view character = utf8.substr(0, length);
            const auto polish =
                std::find_if(PolishLetters.begin(), PolishLetters.end(),
                             [&](const PlainLetter& p) { return p.letter == character; });
            // A valid character outside the table adds nothing, but its whole sequence is dropped.
            if (polish != PolishLetters.end()) {
                characters.push_back(static_cast<std::uint8_t>(polish->plain));
            }
        }
        utf8.remove_prefix(length);
    }
    return characters;
}

} // namespace kajuta
