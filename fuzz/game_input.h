#pragma once
// The input of the whole-game fuzz target: where the run starts, the keys with their times,
// and the level set and saved game that the game directory holds as DANE\fuzz.gra and
// DANE\fuzz.sav.
//
// Encoding:
//   byte 0      the start (GameStart, taken modulo its count): the keys that get there are
//               typed at time 0, before the input's own keys
//   bytes 1..   keys up to the first section marker:
//                 0x00 D    a wait before the next key: D < 128 is 5 * D ms, above that
//                           640 + 12 * (D - 128) ms (up to 2164 ms: a spiral wipe and
//                           more, while every 500 us of play is a pass to run)
//                 0x01..    special keys (arrows, F1..F12, Home, ...; see the table in
//                 0x1F      game_input.cpp); 0x08 Backspace, 0x09 Tab, 0x0D Enter and
//                           0x1B Esc are themselves
//                 0x1A S    the extended key with scan code S
//                 0x7F C    the raw character C (0 gives an extended key with scan code 0)
//                 other     the character itself ("fuzz", ' ' is Space)
//               keys without a wait between them are typed at the same time
//   "#GRA#" ... the bytes of DANE\fuzz.gra, up to the next marker or the end
//   "#SAV#" ... the bytes of DANE\fuzz.sav, up to the next marker or the end
// A short input already reaches play ("\x02": "Start") or the editor ("\x05").

#include "controls/keyscript.h"
#include "model/cabin.h"
#include "platform/files.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kajuta::fuzz {

enum class GameStart {
    Title,         // nothing typed: the input's keys meet the title screen
    Menu,          // Enter: the menu
    Play,          // "Start": the first cabin of the default level set
    LoadSet,       // "Odczytaj" fuzz: the input's level set, then the menu
    ContinueGame,  // "Kontynuuj" fuzz: the input's saved game, played
    Editor,        // "Edytor"
    EditorReadSet, // "Edytor", then F5 fuzz: the input's level set in the editor
    PlayLoadedSet, // "Odczytaj" fuzz, then "Start"
};
constexpr int GameStartCount = 8;

inline constexpr std::string_view LevelSetMarker = "#GRA#";
inline constexpr std::string_view SavedGameMarker = "#SAV#";
// The name the input's files have in DANE, without the extension.
inline constexpr std::string_view InputFileName = "fuzz";

constexpr std::uint8_t WaitByte = 0x00;
constexpr std::uint8_t ExtendedByte = 0x1A;
constexpr std::uint8_t RawCharacterByte = 0x7F;

struct GameInput {
    GameStart start = GameStart::Title;
    std::vector<ScriptKey> keys; // the start's keys first, in time order
    std::uint64_t lastKeyMicros = 0;
    std::optional<Bytes> levelSet;
    std::optional<Bytes> savedGame;
};

GameInput decodeGameInput(const std::uint8_t* data, std::size_t size);

// The other way, for the seed corpus: keys of a script (times from 0, the start's keys not
// included) written in the encoding. Waits are rounded up to the next time the encoding
// can say, so that keys never come earlier than the script has them.
Bytes encodeGameInput(GameStart start, const std::vector<ScriptKey>& keys,
                      const std::optional<Bytes>& levelSet, const std::optional<Bytes>& savedGame);

// The milliseconds a wait byte stands for.
std::uint64_t waitMillis(std::uint8_t delay);

} // namespace kajuta::fuzz
