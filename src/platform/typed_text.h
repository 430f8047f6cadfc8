#pragma once
// Typed text, as the game's keys: what a window's or a page's text input gives, turned into
// characters the game's fonts can draw.
//
// Contract:
// - typedCharacters(utf8) gives one character per typed character: a printable ASCII
//   character (32 to 126) as it is; a Polish letter (ą ć ę ł ń ó ś ź ż, and Ą Ć Ę Ł Ń Ó Ś Ź
//   Ż) as its plain letter in the same case (ż gives z, Ł gives L); nothing for every other
//   character, a control character, or bytes that are not UTF-8.
// - PolishLetters lists the same letters, for the page's keyboard and upload names.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kajuta {

struct PlainLetter {
    std::string_view letter; // UTF-8
    char plain;
};

constexpr std::array<PlainLetter, 18> PolishLetters{{
    {"ą", 'a'},
    {"ć", 'c'},
    {"ę", 'e'},
    {"ł", 'l'},
    {"ń", 'n'},
    {"ó", 'o'},
    {"ś", 's'},
    {"ź", 'z'},
    {"ż", 'z'},
    {"Ą", 'A'},
    {"Ć", 'C'},
    {"Ę", 'E'},
    {"Ł", 'L'},
    {"Ń", 'N'},
    {"Ó", 'O'},
    {"Ś", 'S'},
    {"Ź", 'Z'},
    {"Ż", 'Z'},
}};

std::vector<std::uint8_t> typedCharacters(std::string_view utf8);

} // namespace kajuta
