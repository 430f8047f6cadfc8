#pragma once
// The player's settings file, $XDG_CONFIG_HOME/kajuta/kajuta.ini (by default
// ~/.config/kajuta/kajuta.ini).
//
// Contract:
// - The file is never required. Each line is blank, a comment (its first non-blank
//   character is "#" or ";") or "name = value", with spaces around either part ignored and
//   names matched without regard to case; a "#" that begins the value or follows a blank
//   begins a comment that runs to the end of the line ("scale = 3  # large"). The names:
//   scale (auto or 1..16), fullscreen (on/off), language (pl/en), gamepad (on/off), undo
//   (on/off), hints (on/off), and key-ACTION for each action of PlayActions, whose value is
//   one key written as in a key script ("j", "Space", "F10"). A later line for the same name
//   wins.
// - parseSettings takes the file's text. A faulty line (no "=", an unknown name, a bad
//   value) is ignored and named in `faults`; every other line counts, so a faulty setting
//   keeps its default (or what an earlier line gave it). Two play actions on one key: the
//   later of the two lines is the fault and is ignored. Faults are in line order.
// - loadSettingsFile reads the file if it is there and adds its faults. A file that cannot
//   be read (not a file, larger than 64 KiB, unreadable) is one fault of line 0 and gives
//   the defaults; it never stops the program.
// - settingsWarning is a fault's line for stderr, naming the file and the line;
//   settingsWarningInBrief says all the faults in a few words for the game's message box
//   (the first fault, and how many lines are ignored), empty without a fault.
// - writeNewSettingsFile writes the settings as a commented file that parseSettings reads
//   back to the same values. It creates the missing directories and never replaces a file
//   that exists; on failure it returns false with a reason.

#include "controls/play_keys.h"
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
    std::vector<SettingsFault> faults;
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

Settings loadSettingsFile(const std::string& path, std::vector<SettingsFault>& faults);
std::string settingsWarning(const std::string& path, const SettingsFault& fault);
std::string settingsWarningInBrief(const std::string& path,
                                   const std::vector<SettingsFault>& faults);

// The commented text of a settings file holding `settings`.
std::string settingsFileText(const Settings& settings);
bool writeNewSettingsFile(const std::string& path, const Settings& settings, std::string& reason);

} // namespace kajuta
