#include "game_input.h"

#include <algorithm>
#include <array>
#include <string>

namespace kajuta::fuzz {

namespace {

constexpr std::uint8_t Ext = KeyCode::Extended;

// The keys of the bytes 0x01..0x1F. The arrows come twice: they are what a player presses most.
constexpr std::array<KeyPress, 32> SpecialKeys = {{
    {KeyCode::Space, 0},     // 0x00 is the wait; never used
    {Ext, ScanCode::Up},     // 0x01
    {Ext, ScanCode::Down},   // 0x02
    {Ext, ScanCode::Left},   // 0x03
    {Ext, ScanCode::Right},  // 0x04
    {Ext, ScanCode::F1},     // 0x05
    {Ext, ScanCode::F2},     // 0x06
    {Ext, ScanCode::F3},     // 0x07
    {KeyCode::Backspace, 0}, // 0x08
    {KeyCode::Tab, 0},       // 0x09
    {Ext, ScanCode::F4},     // 0x0A
    {Ext, ScanCode::F5},     // 0x0B
    {Ext, ScanCode::F6},     // 0x0C
    {KeyCode::Enter, 0},     // 0x0D
    {Ext, ScanCode::F7},     // 0x0E
    {Ext, ScanCode::F8},     // 0x0F
    {Ext, ScanCode::F9},     // 0x10
    {Ext, ScanCode::F10},    // 0x11
    {Ext, ScanCode::F11},    // 0x12
    {Ext, ScanCode::F12},    // 0x13
    {Ext, ScanCode::Home},   // 0x14
    {Ext, ScanCode::End},    // 0x15
    {Ext, ScanCode::PgUp},   // 0x16
    {Ext, ScanCode::PgDn},   // 0x17
    {Ext, ScanCode::Ins},    // 0x18
    {Ext, ScanCode::Del},    // 0x19
    {Ext, 0},                // 0x1A: the scan code follows
    {KeyCode::Esc, 0},       // 0x1B
    {Ext, ScanCode::Up},     // 0x1C
    {Ext, ScanCode::Down},   // 0x1D
    {Ext, ScanCode::Left},   // 0x1E
    {Ext, ScanCode::Right},  // 0x1F
}};

constexpr std::uint64_t ShortWaitStepMs = 5;
constexpr std::uint8_t FirstLongWait = 128;
constexpr std::uint64_t LongWaitStartMs = ShortWaitStepMs * FirstLongWait;
constexpr std::uint64_t LongWaitStepMs = 12;

const char* startKeys(GameStart start) {
    switch (start) {
    case GameStart::Title:
        return "";
    case GameStart::Menu:
        return "Enter";
    case GameStart::Play:
        return "Enter Enter";
    case GameStart::LoadSet:
        return "Enter Down Enter \"fuzz\" Enter";
    case GameStart::ContinueGame:
        return "Enter Down Down Enter \"fuzz\" Enter";
    case GameStart::Editor:
        return "Enter Down Down Down Enter";
    case GameStart::EditorReadSet:
        return "Enter Down Down Down Enter F5 \"fuzz\" Enter";
    case GameStart::PlayLoadedSet:
        return "Enter Down Enter \"fuzz\" Enter Up Enter";
    }
    return "";
}

// Where the keys end: at the first marker, or at the end.
std::size_t keysEnd(std::string_view input) {
    return std::min({input.size(), input.find(LevelSetMarker), input.find(SavedGameMarker)});
}

// The bytes after `marker` up to the next marker, if the input has the marker.
std::optional<Bytes> section(std::string_view input, std::string_view marker) {
    const std::size_t at = input.find(marker);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t begin = at + marker.size();
    const std::string_view rest = input.substr(begin);
    const std::size_t end =
        std::min({rest.size(), rest.find(LevelSetMarker), rest.find(SavedGameMarker)});
    return Bytes(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(end));
}

KeyPress keyOf(std::uint8_t byte, std::uint8_t next, bool& usedNext) {
    usedNext = false;
    if (byte == ExtendedByte || byte == RawCharacterByte) {
        usedNext = true;
        return byte == ExtendedByte ? KeyPress{Ext, next} : KeyPress{next, 0};
    }
    if (byte < SpecialKeys.size()) {
        return SpecialKeys[byte];
    }
    return KeyPress{byte, 0};
}

// The byte that encodes `key`, and the byte after it when it needs one.
std::vector<std::uint8_t> bytesOf(const KeyPress& key) {
    for (std::size_t b = 1; b < SpecialKeys.size(); ++b) {
        if (b != ExtendedByte && SpecialKeys[b] == key) {
            return {static_cast<std::uint8_t>(b)};
        }
    }
    if (key.code == Ext) {
        return {ExtendedByte, key.scan};
    }
    if (key.code < SpecialKeys.size() || key.code == RawCharacterByte) {
        return {RawCharacterByte, key.code};
    }
    return {key.code};
}

// The smallest wait byte that waits at least `millis` (the longest wait when none does).
std::uint8_t waitByteFor(std::uint64_t millis) {
    for (unsigned d = 0; d <= 255; ++d) {
        if (waitMillis(static_cast<std::uint8_t>(d)) >= millis) {
            return static_cast<std::uint8_t>(d);
        }
    }
    return 255;
}

} // namespace

std::uint64_t waitMillis(std::uint8_t delay) {
    if (delay < FirstLongWait) {
        return ShortWaitStepMs * delay;
    }
    return LongWaitStartMs + LongWaitStepMs * (delay - FirstLongWait);
}

GameInput decodeGameInput(const std::uint8_t* data, std::size_t size) {
    GameInput input;
    if (size == 0) {
        return input;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    input.start = static_cast<GameStart>(data[0] % GameStartCount);
    input.levelSet = section(text, LevelSetMarker);
    input.savedGame = section(text, SavedGameMarker);

    for (const ScriptKey& key : parseKeyScript(startKeys(input.start)).keys) {
        input.keys.push_back(key);
    }
    std::uint64_t now = 0;
    const std::size_t end = keysEnd(text);
    for (std::size_t i = 1; i < end; ++i) {
        const std::uint8_t next = i + 1 < end ? data[i + 1] : 0;
        if (data[i] == WaitByte) {
            now += waitMillis(next) * 1000;
            ++i;
            continue;
        }
        bool usedNext = false;
        const KeyPress key = keyOf(data[i], next, usedNext);
        i += usedNext ? 1 : 0;
        input.keys.push_back(ScriptKey{now, key});
    }
    input.lastKeyMicros = now;
    return input;
}

Bytes encodeGameInput(GameStart start, const std::vector<ScriptKey>& keys,
                      const std::optional<Bytes>& levelSet, const std::optional<Bytes>& savedGame) {
    Bytes out{static_cast<std::uint8_t>(start)};
    std::uint64_t encodedMicros = 0; // the time the keys written so far come at
    for (const ScriptKey& key : keys) {
        while (key.timeMicros > encodedMicros) {
            const std::uint64_t missingMs = (key.timeMicros - encodedMicros + 999) / 1000;
            const std::uint8_t delay = waitByteFor(missingMs);
            out.push_back(WaitByte);
            out.push_back(delay);
            encodedMicros += waitMillis(delay) * 1000;
        }
        for (std::uint8_t b : bytesOf(key.key)) {
            out.push_back(b);
        }
    }
    const auto append = [&out](std::string_view marker, const Bytes& bytes) {
        out.insert(out.end(), marker.begin(), marker.end());
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    if (levelSet) {
        append(LevelSetMarker, *levelSet);
    }
    if (savedGame) {
        append(SavedGameMarker, *savedGame);
    }
    return out;
}

} // namespace kajuta::fuzz
