#pragma once
// Helpers shared by the tests: a clean platform for unit tests, and running the real
// program headless from a key script.

#include "controls/keyscript.h"
#include "controls/play_keys.h"
#include "files/pictures.h"
#include "game/screen_view.h"
#include "game/session_input.h"
#include "model/cabin_text.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/screen_png.h"
#include "platform/session.h"
#include "screen/graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kajuta::test {

namespace fs = std::filesystem;

// Every program a test starts reads its settings from a directory that holds none, never the
// user's own file (which may move play's keys or change the language); a test of the
// settings file names its own XDG_CONFIG_HOME.
inline const bool UserSettingsLeftOut = [] {
    const std::string none = std::string(KAJUTA_BUILD_DIR) + "/test-no-settings";
    std::error_code ignored;
    fs::create_directories(none, ignored);
    return setenv("XDG_CONFIG_HOME", none.c_str(), 1) == 0;
}();

// The keys a script types first to get from the program's start to the main menu.
// Every end-to-end script that means to work in the menu begins with them.
inline const std::string ToMenu = "Enter\n";

// The session's clock and keyboard as play's input: for the tests that play through the
// session's key script and clock.
inline PlayInput& sessionInput() {
    static SessionPlayInput input;
    return input;
}

// The picture bank of the built game directory.
inline const std::string BuiltPictureBank = std::string(KAJUTA_GAME_DIR) + "/Rysunki.dat";

// The screen view the tests play and draw on, as the program's game holds its own.
inline ScreenPlayView& testView() {
    static ScreenPlayView view;
    return view;
}

// The pictures the test view draws with.
inline const PictureBank& testPictures() {
    return testView().pictures();
}

// Puts the platform and the screen view back to program start, with the graphics screen open
// and the view holding the pictures, as the start-up leaves them.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetPlatform();
        setPlayKeyBindings({});
        testView() = ScreenPlayView{};
        openGraphics();
        testView().usePictures(readPictureBank(BuiltPictureBank));
    }
    void TearDown() override {
        resetPlatform();
        setPlayKeyBindings({});
        testView() = ScreenPlayView{};
    }
};

// Keys for typeKeys from script words, e.g. keys("Down Down Enter \"abc\"").
inline std::vector<KeyPress> keys(const std::string& script) {
    ParsedScript parsed = parseKeyScript(script);
    EXPECT_FALSE(parsed.error.has_value()) << (parsed.error ? parsed.error->message : "");
    std::vector<KeyPress> result;
    for (const ScriptKey& key : parsed.keys) {
        result.push_back(key.key);
    }
    return result;
}

// Schedules the keys of the script words all at time 0, for a loop that reads them as it
// goes; the run ends (RunFinished) `lingerMs` after the last key was taken.
inline void scriptKeys(const std::string& script, std::uint64_t lingerMs) {
    std::vector<ScriptKey> scripted;
    for (const KeyPress& key : keys(script)) {
        scripted.push_back({0, key});
    }
    setScriptedKeys(scripted, lingerMs);
}

// A fresh directory under the build tree, removed when the object goes.
class TempDir {
  public:
    explicit TempDir(const std::string& label = "tmp") {
        std::string pattern = std::string(KAJUTA_BUILD_DIR) + "/test-" + label + "-XXXXXX";
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    fs::path path_;
};

// A copy of the built game directory, to run the program in without touching the build.
class GameDir : public TempDir {
  public:
    GameDir() : TempDir("game") { fs::copy(KAJUTA_GAME_DIR, path(), fs::copy_options::recursive); }
};

inline void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

inline std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a shipped level set, data/levels/NAME.txt, parsed.
inline CabinTextResult shippedLevelSetText(const std::string& set) {
    return parseCabinText(
        readText(fs::path(KAJUTA_SOURCE_DIR) / "data" / "levels" / (set + ".txt")));
}

inline std::vector<std::uint8_t> readBytes(const fs::path& file) {
    const std::string text = readText(file);
    return {text.begin(), text.end()};
}

struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// With KAJUTA_KEEP_SCRIPTS set to a directory, every script the end-to-end tests run is kept
// there as TEST-N.txt (the fuzz seed corpus is made from them).
inline void keepScript(const std::string& script) {
    const char* directory = std::getenv("KAJUTA_KEEP_SCRIPTS");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (directory == nullptr || test == nullptr) {
        return;
    }
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? c : '_';
    }
    for (int n = 1;; ++n) {
        const fs::path file = fs::path(directory) / (name + "-" + std::to_string(n) + ".txt");
        if (!fs::exists(file)) {
            writeText(file, script);
            return;
        }
    }
}

// Runs the real program headless in `gameDir` (named with --data, so that no run touches
// the per-user game directory) with `script` as its key script.
inline RunResult runProgram(const fs::path& gameDir, const std::string& script,
                            const std::string& extraArguments = "") {
    keepScript(script);
    const fs::path scriptFile = gameDir / "test-script.txt";
    writeText(scriptFile, script);
    const fs::path outputFile = gameDir / "test-output.txt";
    // The settings file is looked for inside the game directory, never in the user's own.
    const std::string command = std::string("cd '") + gameDir.string() + "' && XDG_CONFIG_HOME='" +
                                (gameDir / "config").string() + "' '" + KAJUTA_BINARY +
                                "' --data . --headless --replay '" + scriptFile.string() + "' " +
                                extraArguments + " > '" + outputFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = readText(outputFile);
    fs::remove(scriptFile);
    fs::remove(outputFile);
    return result;
}

// Runs a shell command with its standard output and error read through a pipe, so that a
// limit the command sets on itself (ulimit -f 0) covers its files and not what it prints.
inline RunResult runShell(const std::string& command) {
    RunResult result;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        result.output.append(buffer, got);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The keys that type `text` at a prompt, then Enter, as a script line.
inline std::string typedLine(const std::string& text) {
    std::string quoted;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return "\"" + quoted + "\" Enter\n";
}

// Reads a PNG into an image of RGB pixels; an empty image when it cannot be read.
inline ScreenImage readPng(const fs::path& file) {
    return kajuta::readPng(file.string());
}

// The colour number (0..15) of pixel (x, y) of a 640 x 480 screenshot.
inline int colourAt(const ScreenImage& image, int x, int y) {
    const std::size_t offset = image.offsetOf(x, y);
    for (int colour = 0; colour < 16; ++colour) {
        const auto rgb = paletteColour(colour);
        if (image.rgb[offset] == rgb[0] && image.rgb[offset + 1] == rgb[1] &&
            image.rgb[offset + 2] == rgb[2]) {
            return colour;
        }
    }
    return -1;
}

// The part (x1, y1)-(x2, y2) of an image, corners included.
inline ScreenImage imageRegion(const ScreenImage& image, int x1, int y1, int x2, int y2) {
    ScreenImage region;
    region.width = x2 - x1 + 1;
    region.height = y2 - y1 + 1;
    for (int y = y1; y <= y2; ++y) {
        const std::uint8_t* row = image.rgb.data() + image.offsetOf(x1, y);
        region.rgb.insert(region.rgb.end(), row, row + std::size_t{3} * region.width);
    }
    return region;
}

inline fs::path goldenPath(const std::string& name) {
    return fs::path(KAJUTA_SOURCE_DIR) / "tests" / "golden" / name;
}

// Whether the part (x1, y1)-(x2, y2) of the screen shows what the golden picture `name`
// holds. With KAJUTA_UPDATE_GOLDEN=1 the part is written as the golden instead.
inline ::testing::AssertionResult regionMatchesGolden(const ScreenImage& screen, int x1, int y1,
                                                      int x2, int y2, const std::string& name) {
    if (screen.width != ScreenWidth || screen.height != ScreenHeight) {
        return ::testing::AssertionFailure() << "no 640 x 480 screen to compare with " << name;
    }
    const ScreenImage region = imageRegion(screen, x1, y1, x2, y2);
    const char* update = std::getenv("KAJUTA_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        writePng(region, goldenPath(name).string());
        return ::testing::AssertionSuccess();
    }
    const ScreenImage golden = readPng(goldenPath(name));
    if (golden.width != region.width || golden.height != region.height) {
        return ::testing::AssertionFailure()
               << goldenPath(name) << " is missing or of another size";
    }
    if (golden.rgb != region.rgb) {
        return ::testing::AssertionFailure()
               << "the screen differs from " << goldenPath(name)
               << "; if the change is meant, write it anew with KAJUTA_UPDATE_GOLDEN=1";
    }
    return ::testing::AssertionSuccess();
}

// "KONIEC" on the cleared board, as the game leaves the board after its last cabin.
inline ::testing::AssertionResult boardShowsKoniec(const ScreenImage& screen) {
    return regionMatchesGolden(screen, 180, 20, 619, 299, "koniec_board.png");
}

// What a board cell shows, pixel by pixel, against the pictures of the bank.
using CellImage = std::array<std::uint8_t, 400>;

// Where pixel (column, row) of a cell is in a CellImage.
inline std::size_t cellImageIndex(int column, int row) {
    return static_cast<std::size_t>(row) * 20 + static_cast<std::size_t>(column);
}

// The colours of a 20 x 20 picture block (two size words, then four bit planes a row).
inline CellImage pictureImage(int picture) {
    const PictureBlock& block = testPictures()[picture];
    CellImage image{};
    constexpr int PlaneBytes = 3;
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            int colour = 0;
            for (int plane = 0; plane < 4; ++plane) {
                const std::size_t byte =
                    4 + static_cast<std::size_t>(row * 4 + plane) * PlaneBytes + column / 8;
                if ((block[byte] >> (7 - column % 8)) & 1) {
                    colour |= 1 << plane;
                }
            }
            image[cellImageIndex(column, row)] = static_cast<std::uint8_t>(colour);
        }
    }
    return image;
}

// What a cell shows when `picture` is drawn by copying and, with `figure`, the player figure
// over it by exclusive-or.
inline CellImage expectedCell(int picture, bool figure = false) {
    CellImage image = pictureImage(picture);
    if (figure) {
        const CellImage player = pictureImage(Picture::Player);
        for (std::size_t i = 0; i < image.size(); ++i) {
            image[i] = static_cast<std::uint8_t>(image[i] ^ player[i]);
        }
    }
    return image;
}

inline CellImage cellImage(int x, int y) {
    CellImage image{};
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            image[cellImageIndex(column, row)] =
                static_cast<std::uint8_t>(getPixel(160 + 20 * x + column, 20 * y + row));
        }
    }
    return image;
}

inline bool cellShows(int x, int y, int picture, bool figure = false) {
    return cellImage(x, y) == expectedCell(picture, figure);
}

inline bool cellIsBlack(int x, int y) {
    return cellImage(x, y) == CellImage{};
}

} // namespace kajuta::test
