// The kajuta program: options, the session, and the game's start-up and menu.
#include "controls/gamepad_keys.h"
#include "controls/keyscript.h"
#include "controls/play_keys.h"
#include "controls/settings.h"
#include "editor/editor.h"
#include "game/menu.h"
#include "game/progress_keeping.h"
#include "game/screen_view.h"
#include "platform/failure.h"
#include "platform/game_directory.h"
#include "platform/screen_png.h"
#include "platform/session.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The parser writes straight into these fields, so each initializer is the value that holds when
// its option is absent. An empty string means the option was not given. The numbers cannot tell
// that by themselves: a given --speed 1 looks the same as none, which is why givenOptions asks the
// parser for counts. A changed default for speed or lingerMs must also be changed in that option's
// help text, which spells it out.
struct Options {
    std::string dataDir;
    bool headless = false;
    std::string replayPath;
    std::string recordPath;
    double speed = 1.0;
    bool fullscreen = false;
    int scale = 0;
    std::string screenshotPath;
    std::uint64_t lingerMs = 2000;
    bool gamepad = true;
    bool writeSettings = false;
    bool noSettings = false;
    std::string language;
    std::string progressPath;
};

using kajuta::ExitRuntimeError;
using kajuta::ExitScriptRefused;

// Printed after the option list by the footer function in runProgram. It is plain text that
// nothing checks against the code, so a changed key, file name, setting or exit code has to be
// changed here by hand as well. The raw string keeps line breaks and indentation exactly as typed.
constexpr const char* HelpKeysAndFiles = R"(
Keys
  Title:   Enter goes on to the menu.
  Help:    F1 in the menu and in play, F8 in the editor, list that screen's keys.
  Menu:    Up, Down move the bar; Enter runs the entry ("Start" plays the level set from
           its first cabin, "Odczytaj" reads a level set, "Kontynuuj" continues a saved
           game, "Edytor" opens the editor, "Koniec" ends); Esc ends the program.
           F2 lists the cabins of the level set with your progress: Up, Down, PgUp, PgDn
           move; Enter plays from an open cabin (up to one past the highest solved); v
           watches your best solution of a solved one, or the shipped one in the shipped
           sets (+ and - change the speed, 1x to 8x, any other key stops it); Esc goes
           back.
  Play:    arrows walk (and push pipe pieces); Space jumps from a teleport to the next;
           a, d, w, s fire a shot left, right, up, down; u takes back the last move
           (again and again, back to the cabin's start; no life lost); h shows the next
           key of a shortest solution beside the player for two seconds, or says that the
           cabin can no longer be solved; F9 saves the game; Backspace gives up the cabin
           for a life; Esc leaves the game.
  Editor:  arrows move the cursor; a, q pick the next, previous tile; Space places it;
           F1 new cabin, F2 next cabin, F3 previous cabin, F4 save the level set,
           F5 read a level set, F6 save it locked with an edit code (up to 6 characters),
           F7 test-play the cabin; Esc back to the menu. Mouse (in the window): a left
           click on a cell moves the cursor there and places the tile, a right click
           erases, dragging paints, a click on the palette picks, the wheel steps it.
  Prompts: Enter ends the text, Backspace takes back a character; at a file-name prompt
           Tab completes the name to the next level set or saved game in DANE.
  Window:  Alt+Enter switches fullscreen; F12 writes a screenshot; closing the window
           ends the program. The game never sees these keys.

Files (in the game directory)
  Rysunki.dat              the tile pictures
  DANE/morvi.gra           the default level set, read at start
  DANE/mistrz.gra          the second, harder level set ("Odczytaj", mistrz)
  DANE/NAME.gra            level sets written by the editor
  DANE/NAME.sav            saved games
  DANE/dane1.dat, dane2.dat  the title pictures (dane1en.dat: the English title line)
  screenshots/kajuta-NNNN.png  screenshots (F12), numbered, never overwritten
  Progress: $XDG_DATA_HOME/kajuta/progress.ini (~/.local/share/kajuta/progress.ini), the
  cabins solved in each level set, with the fewest keys, the shortest time and the best
  solution; written after every cabin solved (headless only with --progress FILE). A
  damaged file is set aside as progress.ini.damaged with one warning.
  Settings: $XDG_CONFIG_HOME/kajuta/kajuta.ini (~/.config/kajuta/kajuta.ini), read at
  start when present: scale, fullscreen, language, gamepad, undo and hints (on/off), and
  key-up, key-down, key-left, key-right, key-teleport, key-shot-left, key-shot-right,
  key-shot-up, key-shot-down, key-save, key-give-up, key-undo, key-hint (play's keys moved
  to other keys); --write-settings writes one.
  The game directory is, in this order: --data DIR; $KAJUTA_DATA; the working directory
  when it holds Rysunki.dat; else $XDG_DATA_HOME/kajuta (~/.local/share/kajuta), which is
  created and filled with the installed default files; existing files are never replaced.

Exit codes: 0 the program ended (Esc, "Koniec", window closed, script done);
  1 a run-time error (its number and reason on stderr); 2 a refused command line or
  key script; 3 the run ended well but the --screenshot or the --record file could not
  be written (the reason on stderr).
)";

// The footer puts the text of gamepadKeysText() directly after this heading, so the last line must
// keep its newline or the first control would run on behind it.
constexpr const char* GamepadHeading =
    "Gamepad (the first one plugged in; --no-gamepad or gamepad = off ignores it)\n"
    "  Each control types one key; with the left trigger held, the second key below it.\n"
    "  The d-pad and the left stick repeat their arrow while held.\n";

// --help as a player reads it: each option's names and the word of its value, without the
// parser's marks (the defaults of negated flags, the checks on a value).
class PlainHelp : public CLI::Formatter {
  public:
    // Short names come first, then long ones, and a separator is written only when a name already
    // stands before. For -h and --help the string grows from "-h" to "-h, --help"; the flag
    // declared as "--fullscreen,!--windowed" has no short name and gives "--fullscreen,
    // --windowed", without the "!". Positional arguments keep the base class's form.
    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        if (positional) {
            return CLI::Formatter::make_option_name(option, positional);
        }
        std::string names;
        for (const std::string& name : option->get_snames()) {
            names += (names.empty() ? "-" : ", -") + name;
        }
        for (const std::string& name : option->get_lnames()) {
            names += (names.empty() ? "--" : ", --") + name;
        }
        return names;
    }
};

// Reads the whole script before the run. On a fault the reason goes to stderr and the session is
// left unchanged; on success both the keys and hasScript are set, so a script file that holds no
// keys still counts as a replay.
bool loadScript(const std::string& path, kajuta::SessionOptions& session) {
    std::string problem;
    std::optional<std::vector<kajuta::ScriptKey>> keys = kajuta::readKeyScriptFile(path, problem);
    if (!keys) {
        std::cerr << problem << "\n";
        return false;
    }
    session.script = std::move(*keys);
    session.hasScript = true;
    return true;
}

// Resolves a path against the working directory at the time of the call. runProgram calls it
// before enterGameDirectory, so a relative path given by the player refers to the directory the
// program was started from. An empty path stays empty, because the callers read it as "not given".
// If the working directory cannot be read, the path comes back as it was.
std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') {
        return path;
    }
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        return path;
    }
    return std::string(cwd) + "/" + path;
}

// False, with the reason on stderr, when the screenshot asked for was not written.
bool writeScreenshotIfAsked(const std::string& path) {
    std::string reason;
    // An empty path means no screenshot was asked for. It is tested first, so writeScreenshot is
    // not called then and the run counts as successful.
    if (path.empty() || kajuta::writeScreenshot(path, &reason)) {
        return true;
    }
    std::cerr << path << ": cannot write the screenshot: " << reason << "\n";
    return false;
}

// Runs the game inside a session and settles the exit code. The callbacks share screenshotWritten
// and the parameters by reference, which holds because runInSession is called and has returned
// before this function ends. A failed screenshot changes only a good result: code 0 becomes
// ExitOutputFailed, while a run that ended with 1 still returns 1.
int runWithOptions(const Options& options, const kajuta::SessionOptions& session,
                   const std::string& startMessage, kajuta::PlayAllowances allowed) {
    bool screenshotWritten = true;
    const int code = kajuta::runInSession(
        session,
        [&startMessage, allowed] {
            // The qualified name picks the function in namespace kajuta, not the runProgram of
            // this file that takes argc and argv.
            return kajuta::runProgram(kajuta::runEditor, startMessage, allowed);
        },
        [&] { screenshotWritten = writeScreenshotIfAsked(options.screenshotPath); });
    return code == 0 && !screenshotWritten ? kajuta::ExitOutputFailed : code;
}

// A record file that is the replayed script itself (under any name) would be overwritten
// by the run that reads it.
bool recordsOverReplay(const std::string& replayPath, const std::string& recordPath) {
    struct stat replay {};
    struct stat record {};
    // Two names mean the same file when device and inode number agree, so "a.txt", "./a.txt" and a
    // link to it all match. A record file that does not exist yet makes stat fail, and the answer
    // is false. The test must come before the session starts, while the script is still whole.
    return !replayPath.empty() && !recordPath.empty() && stat(replayPath.c_str(), &replay) == 0 &&
           stat(recordPath.c_str(), &record) == 0 && replay.st_dev == record.st_dev &&
           replay.st_ino == record.st_ino;
}

// A whole number of virtual milliseconds from 0 to the latest time a key script holds.
std::string checkMillis(const std::string& text) {
    // The digits are checked before the conversion because std::stoull by itself accepts leading
    // spaces and a sign, and turns "-1" into a huge number instead of refusing it. An empty result
    // tells the parser that the value is good; any other text is the reason it prints.
    const bool digits =
        !text.empty() && text.size() <= 20 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::stoull(text) > kajuta::LatestScriptMillis) {
        return "must be a whole number of ms from 0 to " +
               std::to_string(kajuta::LatestScriptMillis) + " (24 hours)";
    }
    return {};
}

// Both limits are accepted values. They are also spelled out in the message of checkSpeed and in
// the help text of --speed, so the three places must change together.
constexpr double SlowestSpeed = 0.01;
constexpr double FastestSpeed = 100;

std::string checkSpeed(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: for "2x" strtod stops at the "x" and the value is
    // refused. Empty text needs its own test, since there strtod stops at once on the closing
    // zero. The isfinite test is what refuses "nan", because both range comparisons are false for
    // it.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < SlowestSpeed ||
        value > FastestSpeed) {
        return "must be a number from 0.01 to 100";
    }
    return {};
}

// The options that the command line gave, which win over the settings file.
kajuta::SettingsOverrides givenOptions(const CLI::App& app, const Options& options) {
    // A field is filled only when its option stood on the command line; otherwise the default in
    // Options would override the file's setting. Counting "--fullscreen" covers --windowed too,
    // because both are names of one flag, so --windowed can turn off a fullscreen setting from the
    // file.
    kajuta::SettingsOverrides given;
    if (app.count("--scale") > 0) {
        given.scale = options.scale;
    }
    if (app.count("--fullscreen") > 0) {
        given.fullscreen = options.fullscreen;
    }
    if (app.count("--no-gamepad") > 0) {
        given.gamepad = options.gamepad;
    }
    given.language = kajuta::languageNamed(options.language);
    return given;
}

// The settings file's settings; nothing when its place cannot be told (a bad HOME). Each
// fault goes to stderr, and all of them in brief into `inBrief`, for the box the game shows
// at start.
std::optional<kajuta::Settings> readSettingsFile(std::string& inBrief) {
    std::string problem;
    const std::string path = kajuta::systemSettingsFilePath(&problem);
    if (!problem.empty()) {
        std::cerr << "kajuta: no directory for the settings file: " << problem << "\n";
        return std::nullopt;
    }
    // Faults in the file do not stop the program: each is reported and the settings that
    // loadSettingsFile returned are used. Only a place that cannot be told gives nullopt, which
    // runProgram turns into ExitRuntimeError.
    std::vector<kajuta::SettingsFault> faults;
    kajuta::Settings settings = kajuta::loadSettingsFile(path, faults);
    for (const kajuta::SettingsFault& fault : faults) {
        std::cerr << kajuta::settingsWarning(path, fault) << "\n";
    }
    inBrief = kajuta::settingsWarningInBrief(path, faults);
    return settings;
}

// Returns the program's exit code: 0 once the file is written, ExitRuntimeError when there is no
// path for it or when the write is refused. The path written goes to stdout, while the reasons for
// a failure go to stderr.
int writeSettingsFile(const kajuta::Settings& settings) {
    std::string problem;
    const std::string path = kajuta::systemSettingsFilePath(&problem);
    if (path.empty()) {
        std::cerr << "kajuta: no directory to keep the settings file in"
                  << (problem.empty() ? "" : ": " + problem) << "\n";
        return ExitRuntimeError;
    }
    if (std::string reason; !kajuta::writeNewSettingsFile(path, settings, reason)) {
        std::cerr << "kajuta: " << reason << "\n";
        return ExitRuntimeError;
    }
    std::cout << "kajuta: wrote " << path << "\n";
    return 0;
}

// The language of the texts, from --lang or the settings file; without its catalog the
// texts stay Polish, with one warning.
void chooseInterfaceLanguage(kajuta::Language language) {
    if (std::string problem; !kajuta::selectLanguage(language, &problem)) {
        std::cerr << "kajuta: " << problem << "; the texts stay Polish\n";
    }
}

// The progress file: --progress, else in the window the per-user one; a headless run keeps
// none unless told, so that tools and tests never touch the player's own.
void useProgress(const Options& options) {
    // A given --progress path is used with or without a window. A headless run without one passes
    // an empty path on to useProgressFile. A warning from there is printed and the run goes on.
    std::string path = absolute(options.progressPath);
    if (path.empty() && !options.headless) {
        path = kajuta::systemProgressFilePath();
    }
    if (const std::string warning = kajuta::useProgressFile(path); !warning.empty()) {
        std::cerr << warning << "\n";
    }
}

// Parses the command line, settles the settings, fills a session from both and hands over to
// runWithOptions. Each refusal returns its exit code before a session starts. The player's
// relative paths are resolved or used up before enterGameDirectory, and that order must be kept
// when a step is added.
int runProgram(int argc, char** argv) {
    // A file-size limit must make a write fail, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);

    // Declared before the parser, which holds references to these fields and, in the footer
    // function, to the whole object. Being destroyed in reverse order, the parser goes first.
    Options options;
    CLI::App app{"Kajuta: walk the cabins, collect the vials, lay the pipe to the exit.", "kajuta"};
    app.formatter(std::make_shared<PlainHelp>());
    app.set_version_flag("--version", std::string("kajuta ") + KAJUTA_VERSION);
    app.add_option("--data", options.dataDir, "The game directory (holds Rysunki.dat and DANE/)")
        ->option_text("DIR");
    app.add_flag("--headless", options.headless, "Run without a window (needs --replay)");
    app.add_option("--replay", options.replayPath, "Feed the keys of this key script")
        ->option_text("FILE");
    app.add_option("--record", options.recordPath, "Write every key to this key script")
        ->option_text("FILE");
    app.add_option("--speed", options.speed,
                   "Run X times as fast as real time, 0.01 to 100 (default 1; 2 is twice as "
                   "fast)")
        ->option_text("X")
        ->check(CLI::Validator(checkSpeed, "", "speed"));
    // One flag with two names: --fullscreen stores true and --windowed, marked with "!", stores
    // false.
    app.add_flag("--fullscreen,!--windowed", options.fullscreen,
                 "Start in fullscreen, or in a window (Alt+Enter switches)");
    app.add_option("--scale", options.scale,
                   "Window scale of 640 x 480 (default: the largest that fits)")
        ->option_text("N")
        ->check(CLI::Range(1, 16));
    app.add_option("--screenshot", options.screenshotPath,
                   "Write the screen as a PNG when the run ends")
        ->option_text("FILE.png");
    app.add_option("--linger", options.lingerMs,
                   "Headless: virtual ms the run goes on after the last scripted key, at most "
                   "86400000 (default 2000)")
        ->option_text("MS")
        ->check(CLI::Validator(checkMillis, "", "milliseconds"));
    // The "!" makes the flag store false, so the field keeps its positive sense: gamepad is true
    // unless --no-gamepad is given.
    app.add_flag("!--no-gamepad", options.gamepad, "Take no keys from a gamepad");
    app.add_option("--lang", options.language,
                   "The language of the texts: pl (Polish, the default) or en (English)")
        ->option_text("pl|en")
        ->check(CLI::IsMember({"pl", "en"}));
    app.add_flag("--no-settings", options.noSettings,
                 "Read no settings file: every setting at its default (tools and tests play so)");
    app.add_option("--progress", options.progressPath,
                   "Keep the progress in this file (default in the window: "
                   "$XDG_DATA_HOME/kajuta/progress.ini; headless: none)")
        ->option_text("FILE");
    app.add_flag("--write-settings", options.writeSettings,
                 "Write the settings file with the values in use (never over an existing one)");
    // A function instead of a fixed text, so the game directory is looked up when the help is put
    // together. At this point options.dataDir is still empty, and a text built here could not take
    // a --data given along with --help into account.
    app.footer([&options] {
        const kajuta::GameDirectory directory =
            kajuta::chooseGameDirectory(kajuta::systemGameDirectorySearch(options.dataDir));
        return std::string(HelpKeysAndFiles) + "\n" + GamepadHeading + kajuta::gamepadKeysText() +
               "\n" + kajuta::describeGameDirectory(directory);
    });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help and --version end here with 0; a refused command line exits as a refused
        // key script does, never with the parser's own numbers.
        return app.exit(error) == 0 ? 0 : ExitScriptRefused;
    }

    // Starts from default settings and lays the command line's values over them, without reading a
    // settings file. It returns before the test for --headless and before progress, language or
    // session are touched, so no game runs with --write-settings.
    if (options.writeSettings) {
        return writeSettingsFile(kajuta::withOverrides({}, givenOptions(app, options)));
    }
    // The parser does not know this rule, so it is checked here and ends with the code of a
    // refused command line.
    if (options.headless && options.replayPath.empty()) {
        std::cerr << "--headless needs --replay FILE\n";
        return ExitScriptRefused;
    }
    // Stays empty with --no-settings. Otherwise it receives the file's faults in brief and travels
    // as the start message through runWithOptions to the game.
    std::string settingsFaults;
    const std::optional<kajuta::Settings> fromFile =
        options.noSettings ? kajuta::Settings{} : readSettingsFile(settingsFaults);
    if (!fromFile) {
        return ExitRuntimeError;
    }
    // The file's settings are the base and the command line goes over them. From here on, code
    // must read scale, fullscreen, gamepad and language from `settings`, not from `options`, which
    // knows nothing of the file.
    const kajuta::Settings settings = kajuta::withOverrides(*fromFile, givenOptions(app, options));
    kajuta::setPlayKeyBindings(settings.playKeys);
    useProgress(options);
    chooseInterfaceLanguage(settings.language);
    kajuta::SessionOptions session;
    session.headless = options.headless;
    session.speed = options.speed;
    session.lingerMs = options.lingerMs;
    session.fullscreen = settings.fullscreen;
    session.scale = settings.scale;
    session.gamepad = settings.gamepad;
    session.gamepadKeys = kajuta::gamepadKeyFor;
    session.recordPath = absolute(options.recordPath);
    session.recordLine = kajuta::keyScriptLine;
    // Both paths are compared as the player typed them, which works because the working directory
    // is still the one the program started in.
    if (recordsOverReplay(options.replayPath, options.recordPath)) {
        std::cerr << options.recordPath << ": the record file is the replayed key script; "
                  << "record into another file\n";
        return ExitScriptRefused;
    }
    // The script is read here and now, so its path needs no absolute form, unlike the record and
    // screenshot paths, which go into the run.
    if (!options.replayPath.empty() && !loadScript(options.replayPath, session)) {
        return ExitScriptRefused;
    }
    // The screenshot is written from a callback of the session, after enterGameDirectory, so its
    // path has to be made absolute before that call.
    options.screenshotPath = absolute(options.screenshotPath);
    const kajuta::GameDirectory directory =
        kajuta::chooseGameDirectory(kajuta::systemGameDirectorySearch(options.dataDir));
    if (std::string problem; !kajuta::enterGameDirectory(directory, problem)) {
        std::cerr << problem << "\n";
        return ExitRuntimeError;
    }
    return runWithOptions(options, session, settingsFaults, {settings.undo, settings.hints});
}

} // namespace

int main(int argc, char** argv) {
    // The game reports its own run-time errors; what fails before it runs (no memory for the
    // options, a path the system refuses) ends with a message and the same exit code, never
    // with an abort.
    try {
        return runProgram(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kajuta: " << error.what() << "\n";
        return ExitRuntimeError;
    }
}
