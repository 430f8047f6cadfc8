#pragma once
// The player's settings file, $XDG_CONFIG_HOME/kajuta/kajuta.ini (by default
// ~/.config/kajuta/kajuta.ini).
//
// Contract:
// - The file is never required. Each line is blank, a comment (its first non-blank
//   character is "#" or ";") or "name = value", with spaces around either part ignored and
//   names matched without regard to case. The names: scale (auto or 1..16), fullscreen
//   (on/off), language (pl/en), gamepad (on/off), undo (on/off), hints (on/off), and
//   key-ACTION for each action of PlayActions, whose value is one key written as in a key
//   script ("j", "Space", "F10"). A later line for the same name wins.
// - parseSettings takes the file's text: on any faulty line (no "=", an unknown name, a
//   bad value, two play actions on one key) it gives the defaults, whole, and the first
//   faulty line with what is wrong.
// - loadSettingsFile reads the file if it is there. A file that cannot be read or holds a
//   fault adds one warning line naming the file (and the line) and gives the defaults; it
//   never stops the program.
// - writeNewSettingsFile writes the settings as a commented file that parseSettings reads
//   back to the same values. It creates the missing directories and never replaces a file
//   that exists; on failure it returns false with a reason.

#include "platform/play_keys.h"
#include "platform/translation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kajuta {

struct Settings {
    int scale = 0; // 0: the largest whole scale that fits the desktop
    bool fullscreen = false;
    Language language = Language::Polish;
    bool gamepad = true;
    bool undo = true;                     // the undo key in play
    bool hints = true;                    // the hint key in play
    std::vector<PlayKeyBinding> playKeys; // actions moved off their own keys

    bool operator==(const Settings&) const;
};

struct SettingsFault {
    int line = 0; // 0: the file as a whole
    std::string message;
};

struct ParsedSettings {
    Settings settings;
    std::optional<SettingsFault> fault;
};

ParsedSettings parseSettings(std::string_view text);

// What the command line gives; each value it holds wins over the settings file's.
struct SettingsOverrides {
    std::optional<int> scale;
    std::optional<bool> fullscreen;
    std::optional<Language> language;
    std::optional<bool> gamepad;
};

Settings withOverrides(Settings settings, const SettingsOverrides& overrides);

// Where the settings file is: $XDG_CONFIG_HOME/kajuta/kajuta.ini when XDG_CONFIG_HOME is
// absolute, else HOME/.config/kajuta/kajuta.ini; empty without either.
std::string settingsFilePath(const std::string& xdgConfigHome, const std::string& home);
// The same for this process's environment. A HOME that is set but empty or relative gives
// no path, and `problem` says why.
std::string systemSettingsFilePath(std::string* problem = nullptr);

Settings loadSettingsFile(const std::string& path, std::vector<std::string>& warnings);

// The commented text of a settings file holding `settings`.
std::string settingsFileText(const Settings& settings);
bool writeNewSettingsFile(const std::string& path, const Settings& settings, std::string& reason);

} // namespace kajuta
