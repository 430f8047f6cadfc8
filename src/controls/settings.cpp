#include "controls/settings.h"

#include "controls/keyscript.h"
#include "platform/files.h"
#include "platform/game_directory.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace kajuta {

namespace fs = std::filesystem;

namespace {

// The message in applySetting and the text in settingsFileText spell out this 16, so they change
// together with it.
constexpr int LargestScale = 16;
// loadSettingsFile names this limit as "64 KiB" in its fault.
constexpr std::uintmax_t LargestFileBytes = std::uintmax_t{64} * 1024;
constexpr std::string_view KeyPrefix = "key-";
// Some editors begin a UTF-8 file with it; it is no part of the first line.
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lowerCase(std::string_view text) {
    std::string result(text);
    // The lambda takes an unsigned char because std::tolower is undefined for the negative values
    // that a plain char can hold for bytes above 127.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// The text in quotes, with control bytes written as \xNN, so that a warning about a binary
// file prints nothing that the terminal would act on.
std::string inQuotes(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 128 up pass unchanged, so UTF-8 letters stay readable. Byte 27 becomes \x1B:
        // four characters and the closing zero, within the eight of the buffer.
        if (byte < 32 || byte == 127) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::optional<bool> onOff(std::string_view value) {
    const std::string word = lowerCase(value);
    if (word == "on") {
        return true;
    }
    if (word == "off") {
        return false;
    }
    return std::nullopt;
}

std::optional<std::size_t> playActionNamed(std::string_view name) {
    for (std::size_t action = 0; action < PlayActions.size(); ++action) {
        if (PlayActions[action].name == name) {
            return action;
        }
    }
    return std::nullopt;
}

// One key, written as in a key script, alone on the line.
std::optional<KeyPress> singleKey(std::string_view value) {
    const ParsedScript parsed = parseKeyScript(value);
    // "j" on its own passes; a string of two characters gives two keys and is refused, and so is
    // "@5 j", whose time is not zero.
    if (parsed.error || parsed.keys.size() != 1 || parsed.keys.front().timeMicros != 0) {
        return std::nullopt;
    }
    return parsed.keys.front().key;
}

void bind(std::vector<PlayKeyBinding>& bindings, std::size_t action, KeyPress physical) {
    // Dropping the earlier binding makes the last line for an action win and leaves at most one
    // binding per action. Giving an action its own key back stores nothing, which is the same as
    // unbound.
    std::erase_if(bindings, [&](const PlayKeyBinding& b) { return b.action == action; });
    if (physical != PlayActions[action].key) {
        bindings.push_back(PlayKeyBinding{action, physical});
    }
}

// The settings that are on or off, by name.
bool* onOffSetting(Settings& settings, const std::string& name) {
    // The pointer leads into the caller's settings, so applySetting can change the flag through
    // it; a null pointer means the name is no on/off setting and the search goes on.
    if (name == "fullscreen") {
        return &settings.fullscreen;
    }
    if (name == "gamepad") {
        return &settings.gamepad;
    }
    if (name == "undo") {
        return &settings.undo;
    }
    if (name == "hints") {
        return &settings.hints;
    }
    return nullptr;
}

// Applies one "name = value"; what is wrong with it, or nothing.
std::optional<std::string> applySetting(Settings& settings, const std::string& name,
                                        std::string_view value) {
    if (name == "scale") {
        if (lowerCase(value) == "auto") {
            settings.scale = 0;
            return std::nullopt;
        }
        int scale = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
        // The whole value must be a number, so "3x" is refused. Zero is refused too, since the
        // field uses 0 for auto. The setting changes only after these checks.
        if (error != std::errc{} || end != value.data() + value.size() || scale < 1 ||
            scale > LargestScale) {
            return "scale must be auto or 1 to 16, not " + inQuotes(value);
        }
        settings.scale = scale;
        return std::nullopt;
    }
    if (bool* flag = onOffSetting(settings, name)) {
        const std::optional<bool> on = onOff(value);
        if (!on) {
            return name + " must be on or off, not " + inQuotes(value);
        }
        *flag = *on;
        return std::nullopt;
    }
    if (name == "language") {
        const std::string word = lowerCase(value);
        if (word != "pl" && word != "en") {
            return "language must be pl or en, not " + inQuotes(value);
        }
        settings.language = word == "en" ? Language::English : Language::Polish;
        return std::nullopt;
    }
    if (name.starts_with(KeyPrefix)) {
        // The name arrives in lower case from parseLine, and the names in PlayActions are lower
        // case, so "Key-Undo" is found as well.
        const std::optional<std::size_t> action = playActionNamed(name.substr(KeyPrefix.size()));
        if (!action) {
            return "unknown play key " + inQuotes(name);
        }
        const std::optional<KeyPress> key = singleKey(value);
        if (!key) {
            return name + " must be one key (as in a key script: j, Space, F10), not " +
                   inQuotes(value);
        }
        // Clashes with other actions are not looked for here, since a later line may still move
        // the other action away. parseSettings checks once all lines are read, which lets two
        // actions swap keys.
        bind(settings.playKeys, *action, *key);
        return std::nullopt;
    }
    return "unknown setting " + inQuotes(name);
}

// The value without a comment after it: from a "#" that begins the value or follows a blank.
std::string_view withoutComment(std::string_view value) {
    for (std::size_t at = 0; at < value.size(); ++at) {
        // "3  # large" becomes "3", while "a#b" stays whole. A bare # cannot be given as a key
        // this way, as it leaves an empty value; it is written code:35.
        if (value[at] == '#' && (at == 0 || value[at - 1] == ' ' || value[at - 1] == '\t')) {
            return trimmed(value.substr(0, at));
        }
    }
    return value;
}

std::optional<std::string> parseLine(Settings& settings, std::string_view line) {
    // The first '=' divides the line, so a later one belongs to the value and "key-undo = =" puts
    // undo on the = key.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return "expected name = value, not " + inQuotes(line);
    }
    const std::string name = lowerCase(trimmed(line.substr(0, equals)));
    const std::string_view value = withoutComment(trimmed(line.substr(equals + 1)));
    if (name.empty()) {
        return "a setting without a name";
    }
    if (value.empty()) {
        return name + " has no value";
    }
    return applySetting(settings, name, value);
}

// One reading of the text that skips the lines in `ignored`: the settings of every other
// line, their faults, and where each play key was set last.
struct Reading {
    Settings settings;
    std::vector<SettingsFault> faults;
    // Line numbers count from 1, so 0 means that no line set the key.
    std::array<int, PlayActions.size()> keyLines{};
};

Reading readLines(std::string_view text, const std::vector<int>& ignored) {
    Reading reading;
    int lineNumber = 0;
    while (!text.empty()) {
        // Counted before any line is skipped, so the numbers in faults match the file even when
        // comments, blank lines and ignored lines lie between.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';' ||
            std::find(ignored.begin(), ignored.end(), lineNumber) != ignored.end()) {
            continue;
        }
        if (std::optional<std::string> fault = parseLine(reading.settings, line)) {
            reading.faults.push_back(SettingsFault{lineNumber, std::move(*fault)});
            continue;
        }
        const std::string name = lowerCase(trimmed(line.substr(0, line.find('='))));
        if (name.starts_with(KeyPrefix)) {
            // parseLine has accepted this line, so the action is known to exist and the optional
            // holds a value. A repeated setting leaves the number of its last line.
            reading.keyLines[*playActionNamed(name.substr(KeyPrefix.size()))] = lineNumber;
        }
    }
    return reading;
}

std::string onOffWord(bool on) {
    return on ? "on" : "off";
}

std::string fileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

} // namespace

// The keys are compared as they work out for each action, so the order in which bindings were
// added makes no difference.
bool Settings::operator==(const Settings& other) const {
    return scale == other.scale && fullscreen == other.fullscreen && language == other.language &&
           gamepad == other.gamepad && undo == other.undo && hints == other.hints &&
           physicalPlayKeys(playKeys) == physicalPlayKeys(other.playKeys);
}

// Two play actions on one key: the later of their lines is a fault and is ignored, and the
// text is read again without it, until no two actions share a key.
ParsedSettings parseSettings(std::string_view text) {
    std::vector<int> clashing;
    std::vector<SettingsFault> clashes;
    for (;;) {
        // Each round starts from default settings and an empty fault list, so an ignored line
        // leaves no trace and the other faults are not reported twice.
        Reading reading = readLines(text, clashing);
        std::optional<PlayKeyClash> clash = checkPlayKeyBindings(reading.settings.playKeys);
        if (!clash) {
            ParsedSettings result{std::move(reading.settings), std::move(reading.faults)};
            result.faults.insert(result.faults.end(), clashes.begin(), clashes.end());
            // The clash faults were appended at the end; sorting puts them among the others in the
            // order of the file.
            std::stable_sort(
                result.faults.begin(), result.faults.end(),
                [](const SettingsFault& a, const SettingsFault& b) { return a.line < b.line; });
            return result;
        }
        const int line = std::max(reading.keyLines[clash->first], reading.keyLines[clash->second]);
        clashing.push_back(line);
        clashes.push_back(SettingsFault{line, std::move(clash->message)});
    }
}

// An override that is absent keeps the setting from the file. Undo, hints and the play keys have
// no override here.
Settings withOverrides(Settings settings, const SettingsOverrides& overrides) {
    settings.scale = overrides.scale.value_or(settings.scale);
    settings.fullscreen = overrides.fullscreen.value_or(settings.fullscreen);
    settings.language = overrides.language.value_or(settings.language);
    settings.gamepad = overrides.gamepad.value_or(settings.gamepad);
    return settings;
}

std::string settingsFilePath(const std::string& xdgConfigHome, const std::string& home) {
    // A relative XDG_CONFIG_HOME is passed over as if it were unset. Without a home directory as
    // well, the empty result stands for no settings file, which loadSettingsFile answers with the
    // defaults.
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/') {
        return (fs::path(xdgConfigHome) / "kajuta" / "kajuta.ini").lexically_normal().string();
    }
    if (home.empty()) {
        return {};
    }
    return (fs::path(home) / ".config" / "kajuta" / "kajuta.ini").lexically_normal().string();
}

std::string systemSettingsFilePath(std::string* problem) {
    const std::string xdgConfigHome = environmentValue("XDG_CONFIG_HOME");
    const bool xdgUsed = !xdgConfigHome.empty() && xdgConfigHome.front() == '/';
    // A problem with the home directory matters only when the path depends on it, so it is ignored
    // while an absolute XDG_CONFIG_HOME is in use. The test for that must agree with the one in
    // settingsFilePath.
    if (const std::string why = systemHomeProblem(); !xdgUsed && !why.empty()) {
        if (problem != nullptr) {
            *problem = why;
        }
        return {};
    }
    return settingsFilePath(xdgConfigHome, homeDirectory());
}

std::string settingsWarning(const std::string& path, const SettingsFault& fault) {
    if (fault.line == 0) {
        return "kajuta: " + path + ": " + fault.message + "; the default settings are used";
    }
    return "kajuta: " + path + ":" + std::to_string(fault.line) + ": " + fault.message +
           "; the line is ignored";
}

std::string settingsWarningInBrief(const std::string& path,
                                   const std::vector<SettingsFault>& faults) {
    if (faults.empty()) {
        return {};
    }
    // One fault is told in full and the rest are only counted. parseSettings sorts its faults by
    // line, so for its list this is the topmost one in the file.
    const SettingsFault& first = faults.front();
    const std::string file = fileNameOf(path);
    if (first.line == 0) {
        return file + ": " + first.message + "; the default settings are used.";
    }
    const std::string where = "line " + std::to_string(first.line);
    if (faults.size() == 1) {
        return file + " " + where + " is ignored: " + first.message + ".";
    }
    return file + ": " + std::to_string(faults.size()) + " lines are ignored; " + where + ": " +
           first.message + ".";
}

Settings loadSettingsFile(const std::string& path, std::vector<SettingsFault>& faults) {
    struct stat info {};
    // A missing file is no fault and gives the defaults quietly. Other failures of stat fall
    // through to the read below, which reports them.
    if (path.empty() || (stat(path.c_str(), &info) != 0 && errno == ENOENT)) {
        return Settings{};
    }
    std::uint64_t size = 0;
    const std::optional<Bytes> bytes = tryReadHostFile(path, LargestFileBytes + 1, &size);
    // Saved at once, because the stat below may overwrite errno before the message is made.
    const int readError = errno;
    if (!bytes) {
        // A directory or a device gets a plainer reason than the system's error text.
        const bool notFile = stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
        const std::string why = notFile ? std::string("not a file")
                                        : std::string("cannot read: ") + std::strerror(readError);
        faults.push_back({0, why});
        return Settings{};
    }
    // A file of exactly 65536 bytes is accepted; the limit passed to the read is one byte higher,
    // leaving room to notice a larger one.
    if (size > LargestFileBytes) {
        faults.push_back({0, "larger than 64 KiB"});
        return Settings{};
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Left in place, the mark would become part of the first line, so a comment there would not
    // begin with # and a setting would have an unknown name.
    if (text.starts_with(Utf8ByteOrderMark)) {
        text.remove_prefix(Utf8ByteOrderMark.size());
    }
    ParsedSettings parsed = parseSettings(text);
    faults.insert(faults.end(), parsed.faults.begin(), parsed.faults.end());
    // The settings hold no views into the text, so they outlive the bytes read here.
    return parsed.settings;
}

std::string settingsFileText(const Settings& settings) {
    std::string text =
        "# Kajuta settings, read at every start. Options on the command line win over them.\n"
        "# A line is \"name = value\"; lines beginning with # or ; are comments, and so is\n"
        "# the rest of a line from a # after a blank (scale = 3  # large).\n"
        "\n"
        "# Window scale of 640 x 480: auto (the largest that fits the desktop) or 1 to 16.\n"
        "scale = " +
        (settings.scale == 0 ? std::string("auto") : std::to_string(settings.scale)) +
        "\n"
        "# Start in fullscreen (Alt+Enter switches): on or off.\n"
        "fullscreen = " +
        onOffWord(settings.fullscreen) +
        "\n"
        "# Language of the screens: pl or en.\n"
        "language = " +
        (settings.language == Language::English ? "en" : "pl") +
        "\n"
        "# Play with a gamepad (the first one plugged in): on or off.\n"
        "gamepad = " +
        onOffWord(settings.gamepad) +
        "\n"
        "# The undo key in play takes back moves: on or off.\n"
        "undo = " +
        onOffWord(settings.undo) +
        "\n"
        "# The hint key in play shows the next key of a solution: on or off.\n"
        "hints = " +
        onOffWord(settings.hints) +
        "\n"
        "\n"
        "# The keys of play. Each is one key written as in a key script: a character (j),\n"
        "# or a name (Space Enter Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del\n"
        "# F2 to F11). No two actions may share a key; Esc always leaves play, F1 opens\n"
        "# the key help. A play key moved away does nothing in play. Menus, prompts and the\n"
        "# editor keep every key.\n";
    // Actions that were not moved are written with their own key, so the file shows each action's
    // key. Reading such a line back makes no binding, and the settings compare equal.
    const auto keys = physicalPlayKeys(settings.playKeys);
    for (std::size_t action = 0; action < PlayActions.size(); ++action) {
        text += "# " + std::string(PlayActions[action].meaning) + "\n";
        text += std::string(KeyPrefix) + std::string(PlayActions[action].name) + " = " +
                keyScriptWord(keys[action]) + "\n";
    }
    return text;
}

bool writeNewSettingsFile(const std::string& path, const Settings& settings, std::string& reason) {
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is missing also counts as
    // existing and is left alone.
    if (fs::exists(fs::symlink_status(path, error))) {
        reason = path + " already exists; it is left as it is";
        return false;
    }
    const fs::path directory = fs::path(path).parent_path();
    fs::create_directories(directory, error);
    // A directory that already exists is no error to create_directories. The second test sets the
    // error code anew, and with no error in it the reason becomes "not a directory".
    if (error || !fs::is_directory(directory, error)) {
        reason = "cannot create the directory " + directory.string() + ": " +
                 (error ? error.message() : std::string("not a directory"));
        return false;
    }
    return createFileOnce(path, settingsFileText(settings), reason);
}

} // namespace kajuta
