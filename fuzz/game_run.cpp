#include "game_run.h"

#include "editor/editor.h"
#include "files/level_set_contents.h"
#include "files/saved_game.h"
#include "fuzz_support.h"
#include "game/menu.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/game_directory.h"
#include "platform/screen_png.h"
#include "platform/session.h"
#include "screen/graphics.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace kajuta::fuzz {

namespace {

// What one key may set going before the game reads keys again, at the most: a spiral wipe
// (1.5 s), an attractor's pull across the board (2.1 s), a blast.
constexpr std::uint64_t MostBusyMicrosPerKey = 3000000;
constexpr std::uint64_t StartUpMicros = 3000000;

constexpr std::string_view TemporaryPrefix = ".kajuta-write-";

using Files = std::map<std::string, Bytes>; // by path relative to the game directory

Files defaultFiles;

// FNV-1a, to tell two runs' screens and files apart.
std::uint64_t hashBytes(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    }
    return hash;
}

constexpr std::uint64_t HashStart = 0xcbf29ce484222325ull;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Bytes fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh directory in memory-backed storage when there is some; it is the working
// directory until the object goes, and then it goes with everything in it.
class FreshGameDirectory {
  public:
    explicit FreshGameDirectory(const Files& files) {
        const std::string base =
            fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string pattern = base + "/kajuta-game-XXXXXX";
        check(mkdtemp(pattern.data()) != nullptr, "a temporary game directory can be made");
        path_ = pattern;
        previous_ = fs::current_path();
        fs::create_directory(path_ / "DANE");
        for (const auto& [name, bytes] : files) {
            putFile((path_ / name).string(), bytes);
        }
        fs::current_path(path_);
    }
    ~FreshGameDirectory() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    FreshGameDirectory(const FreshGameDirectory&) = delete;
    FreshGameDirectory& operator=(const FreshGameDirectory&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
    fs::path previous_;
};

Files filesOf(const GameInput& input) {
    Files files = defaultFiles;
    const std::string stem = "DANE/" + std::string(InputFileName);
    if (input.levelSet) {
        files[stem + ".gra"] = *input.levelSet;
    }
    if (input.savedGame) {
        files[stem + ".sav"] = *input.savedGame;
    }
    return files;
}

// The texts the keys may have typed at a prompt, in lower case (file names are matched without
// regard to case). A prompt opens after a key that is not a character for the loop that reads
// it: an extended key (F4, F5, F6, F9) or Enter (the menu's entries); so a text runs from
// after any such key (or the first key) to the next Enter. Backspace takes back a character;
// an extended key inside the prompt is its 0 and its scan code.
std::vector<std::string> typedTexts(const std::vector<ScriptKey>& keys) {
    std::vector<std::string> texts;
    for (std::size_t start = 0; start < keys.size(); ++start) {
        const bool opens = start == 0 || keys[start - 1].key.extended() ||
                           keys[start - 1].key.code == KeyCode::Enter;
        if (!opens) {
            continue;
        }
        std::string text;
        for (std::size_t i = start; i < keys.size(); ++i) {
            const KeyPress& key = keys[i].key;
            if (key.code == KeyCode::Enter) {
                texts.push_back(lowerCase(text));
                break;
            }
            if (key.code == KeyCode::Backspace) {
                if (!text.empty()) {
                    text.pop_back();
                }
                continue;
            }
            text.push_back(static_cast<char>(key.code));
            if (key.extended()) {
                text.push_back(static_cast<char>(key.scan));
            }
        }
    }
    return texts;
}

bool keysTyped(const std::vector<std::string>& texts, const std::string& name) {
    const std::string lower = lowerCase(name);
    return std::any_of(texts.begin(), texts.end(), [&lower](const std::string& text) {
        return text.compare(0, lower.size(), lower) == 0;
    });
}

// An empty name typed at F4 or F9 makes ".gra" or ".sav": still a level set or saved game.
bool hasExtension(const std::string& name, std::string_view extension) {
    return name.size() >= extension.size() &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

// The name of a file directly in DANE ("DANE/x.gra" -> "x.gra"), or nothing.
std::optional<std::string> nameInDane(const std::string& relative) {
    const std::string prefix = "DANE/";
    if (relative.compare(0, prefix.size(), prefix) != 0 ||
        relative.find('/', prefix.size()) != std::string::npos) {
        return std::nullopt;
    }
    return relative.substr(prefix.size());
}

void checkWrittenLevelSet(const std::string& name, const Bytes& bytes) {
    LevelSetContents contents;
    std::string detail;
    check(readLevelSetContents("DANE\\" + name, contents, detail) == LoadOutcome::Loaded,
          "a level set the game wrote can be read");
    check(bytes.size() == static_cast<std::size_t>(LevelSetPrefixBytes) +
                              GridBytes * std::size_t{contents.count},
          "a level set the game wrote holds exactly its cabins");
    LevelSetHeader header = contents.header;
    const std::string marker(header.begin(), header.begin() + 3);
    check(marker == "NIE" || marker == "KOD", "a level set the game wrote is open or locked");
}

void checkWrittenSavedGame(const Bytes& bytes) {
    check(bytes.size() == SavedGameBytes, "a saved game the game wrote is 322 bytes");
    check(bytes[0] <= LevelSetNameMaximum, "a saved game the game wrote names a level set");
}

// Checks one file that is new or changed, which only a level set or saved game in DANE may be.
void checkWrittenFile(const std::string& relative, const Bytes& bytes) {
    const std::optional<std::string> name = nameInDane(relative);
    check(name.has_value(), "the game writes nothing outside DANE", relative);
    check(name->compare(0, TemporaryPrefix.size(), TemporaryPrefix) != 0,
          "no temporary file is left", relative);
    if (hasExtension(*name, ".gra")) {
        checkWrittenLevelSet(*name, bytes);
    } else if (hasExtension(*name, ".sav")) {
        checkWrittenSavedGame(bytes);
    } else {
        check(false, "the game writes only level sets and saved games", relative);
    }
}

// The stem a written file would have been typed as: its name without ".gra" / ".sav".
std::string typedStem(const std::string& relative) {
    const std::optional<std::string> name = nameInDane(relative);
    if (!name || name->size() < 4) {
        return relative;
    }
    return name->substr(0, name->size() - 4);
}

void checkGameDirectory(const fs::path& root, const Files& before, const GameInput& input,
                        GameRunReport& report) {
    const std::vector<std::string> texts = typedTexts(input.keys);
    std::set<std::string> seen;
    std::map<std::string, std::uint64_t> hashes; // by path, for a hash independent of order
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            check(relative == "DANE", "the game makes no directory", relative);
            continue;
        }
        check(entry.is_regular_file(), "the game directory holds only files", relative);
        seen.insert(relative);
        const Bytes bytes = fileBytes(entry.path());
        hashes[relative] = hashBytes(HashStart, bytes.data(), bytes.size());
        const auto old = before.find(relative);
        if (old != before.end() && old->second == bytes) {
            continue;
        }
        check(old == before.end() || keysTyped(texts, typedStem(relative)),
              "a file of the game directory changes only when the keys wrote it", relative);
        checkWrittenFile(relative, bytes);
        ++report.filesWritten;
        ++report.filesChecked;
    }
    for (const auto& [name, bytes] : before) {
        check(seen.count(name) == 1, "no file of the game directory goes", name);
    }
    report.directoryHash = HashStart;
    for (const auto& [name, hash] : hashes) {
        report.directoryHash = hashBytes(report.directoryHash, name.data(), name.size());
        report.directoryHash = hashBytes(report.directoryHash, &hash, sizeof hash);
    }
}

// A hint searches the input's cabin on the play code, whose every pass is slow under the
// fuzzer's instrumentation: a quarter of a million states took minutes on one input. The
// hint's code is the same with fewer states, and each input stays well within its time.
constexpr std::uint64_t FuzzHintStates = 5000;

constexpr std::int16_t StartEntryY = 10;
constexpr std::int16_t EditorEntryY = 100;

// The program as runProgram runs it, with the list checked around every menu key that
// could start a game or the editor.
void runProgramChecked(GameRunReport& report) {
    Game game;
    startUp(game);
    game.view.limitHintSearch(FuzzHintStates);
    while (!game.menu.quitRequested) {
        const bool keepsList =
            game.menu.cursorY == StartEntryY || game.menu.cursorY == EditorEntryY;
        const LevelSet before = keepsList ? game.run.levelSet : LevelSet{};
        runMenuKey(game, runEditor);
        if (keepsList) {
            check(game.run.levelSet == before,
                  "the editor and play leave the game's level set as it was");
        }
    }
    closeGraphics();
    report.quit = true;
}

class ClockWatch {
  public:
    explicit ClockWatch(const GameInput& input)
        : limit_(input.lastKeyMicros + GameRunLingerMs * 1000 + StartUpMicros +
                 MostBusyMicrosPerKey * input.keys.size()) {
        setClockObserver([this](std::uint64_t now) {
            check(now >= last_, "the virtual clock never goes backwards");
            check(now <= limit_, "the run ends within its bounded virtual time");
            shortSteps_ += now - last_ == PassStepMicros ? 1 : 0;
            last_ = now;
        });
    }
    ~ClockWatch() { setClockObserver({}); }
    ClockWatch(const ClockWatch&) = delete;
    ClockWatch& operator=(const ClockWatch&) = delete;
    std::uint64_t shortSteps() const { return shortSteps_; }

  private:
    std::uint64_t limit_;
    std::uint64_t last_ = 0;
    std::uint64_t shortSteps_ = 0;
};

} // namespace

void loadDefaultGameFiles(const std::string& builtGameDirectory) {
    for (const std::string& name : defaultGameFiles()) {
        const fs::path file = fs::path(builtGameDirectory) / name;
        check(fs::is_regular_file(file), "the built game directory holds the default files");
        defaultFiles[name] = fileBytes(file);
    }
}

GameRunReport runWholeGame(const GameInput& input, bool hashScreen) {
    GameRunReport report;
    const Files files = filesOf(input);
    FreshGameDirectory directory(files);
    resetPlatform();
    {
        SessionOptions options;
        options.headless = true;
        options.script = input.keys;
        options.hasScript = true;
        options.lingerMs = GameRunLingerMs;
        ClockWatch watch(input);
        startSession(options);
        try {
            runProgramChecked(report);
        } catch (const RunFinished&) {
        } catch (const RuntimeError& error) {
            std::fprintf(stderr, "Runtime error %d: %s\n", error.code(), error.detail().c_str());
            check(false, "a run ends without a run-time error");
        }
        report.virtualMicros = clockMicros();
        report.shortSteps = watch.shortSteps();
        if (hashScreen) {
            const ScreenImage screen = currentScreenImage();
            report.screenHash = hashBytes(HashStart, screen.rgb.data(), screen.rgb.size());
        }
        endSession();
    }
    resetPlatform();
    checkGameDirectory(directory.path(), files, input, report);
    return report;
}

} // namespace kajuta::fuzz
