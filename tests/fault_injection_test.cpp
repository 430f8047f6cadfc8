// Faults of the disk and of the files, end to end through the program: every command that
// writes (F9 in play, F4 and F6 in the editor) against a read-only DANE, a full disk, a name
// taken by a directory and names that leave DANE; every command that reads ("Odczytaj",
// "Kontynuuj", F5) against a directory, an unreadable file and files cut at every field
// boundary. Each run must end with the message box on the screen and DANE exactly as it was;
// a second run answers the box and goes on, and must end on the same screen as a run that
// never met the fault.
#include "test_support.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <map>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kajuta::test {
namespace {

const std::string ToEditor = "Down Down Down Enter\n";
const std::string ToPlay = "Enter\n";

enum class Fault { None, ReadOnlyData, FullDisk };

// Drops the capabilities that let root write into a read-only directory or read an unreadable
// file, so that the faults hold for the program when the tests run as root.
bool dropFileOverrides() {
    if (geteuid() != 0) {
        return true;
    }
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) {
            return false;
        }
    }
    return true;
}

constexpr int ChildCannotDropCapabilities = 125;

[[noreturn]] void runChild(const fs::path& game, const fs::path& script, Fault fault, int output,
                           int screenshot) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    dup2(screenshot, 3);
    if (!dropFileOverrides()) {
        _exit(ChildCannotDropCapabilities);
    }
    if (fault == Fault::FullDisk) {
        // No file of the program may grow at all. The screenshot and the output go to pipes,
        // which the limit does not cover.
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    if (chdir(game.c_str()) != 0) {
        _exit(126);
    }
    execl(KAJUTA_BINARY, KAJUTA_BINARY, "--headless", "--replay", script.c_str(), "--linger", "500",
          "--screenshot", "/dev/fd/3", static_cast<char*>(nullptr));
    _exit(127);
}

// Reads both pipes to their ends.
void drain(int output, int screenshot, std::string& text, std::string& png) {
    pollfd fds[2] = {{output, POLLIN, 0}, {screenshot, POLLIN, 0}};
    std::string* sinks[2] = {&text, &png};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
                continue;
            }
            sinks[i]->append(buffer, static_cast<std::size_t>(got));
        }
    }
}

struct FaultRun {
    int exitCode = -1;
    std::string output;
    ScreenImage screen;
};

// Runs the program headless in `game` with the fault in force for the whole run.
FaultRun runWithFault(const fs::path& game, const std::string& script, Fault fault) {
    const fs::path scriptFile = game / "fault-script.txt";
    writeText(scriptFile, script);
    const fs::path data = game / "DANE";
    if (fault == Fault::ReadOnlyData) {
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    int output[2], screenshot[2];
    EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(screenshot, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
        runChild(game, scriptFile, fault, output[1], screenshot[1]);
    }
    close(output[1]);
    close(screenshot[1]);
    FaultRun run;
    std::string png;
    drain(output[0], screenshot[0], run.output, png);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_NE(run.exitCode, ChildCannotDropCapabilities) << "cannot drop CAP_DAC_OVERRIDE";
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
    fs::remove(scriptFile);
    const fs::path shot = game / "fault-shot.png";
    writeText(shot, png);
    run.screen = readPng(shot);
    fs::remove(shot);
    return run;
}

// What DANE holds: every entry with its bytes, or a mark for a directory.
std::map<std::string, std::string> dataContents(const fs::path& game) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(game / "DANE")) {
        const std::string name = entry.path().filename().string();
        contents[name] = entry.is_directory() ? "<directory>" : readText(entry.path());
    }
    return contents;
}

// The frame of the message or question box at (150, 150).
bool boxShown(const ScreenImage& image) {
    return image.width == 640 && colourAt(image, 143, 143) == 15 &&
           colourAt(image, 150, 150) == 15 && colourAt(image, 144, 144) == 8;
}

using Prepare = std::function<void(const fs::path& data)>;
// The keys of a command given the name typed at its prompt.
using CommandKeys = std::function<std::string(const std::string& name)>;

struct FaultCase {
    std::string label;
    Fault fault = Fault::None;
    Prepare prepare;
    std::string command; // the keys of the command that meets the fault
};

struct Command {
    std::string prefix;      // from the start to where the command is given
    std::string goOn;        // keys that show the game going on after the box
    std::string goOnInClean; // the same, in a run that never gave the command
};

// The fault run ends with the box and DANE untouched; answering the box and going on ends
// on the screen of a run without the command.
void checkFaultCase(const Command& command, const FaultCase& c) {
    SCOPED_TRACE(c.label);
    GameDir game;
    if (c.prepare) {
        c.prepare(game.path() / "DANE");
    }
    const auto before = dataContents(game.path());

    const FaultRun atBox = runWithFault(game.path(), command.prefix + c.command, c.fault);
    EXPECT_EQ(atBox.exitCode, 0) << atBox.output;
    EXPECT_TRUE(boxShown(atBox.screen)) << "the message box is on the screen";
    EXPECT_EQ(dataContents(game.path()), before) << "DANE holds exactly what it held";

    const FaultRun goneOn =
        runWithFault(game.path(), command.prefix + c.command + " x\n" + command.goOn, c.fault);
    EXPECT_EQ(goneOn.exitCode, 0) << goneOn.output;
    const FaultRun clean =
        runWithFault(game.path(), command.prefix + command.goOnInClean, Fault::None);
    ASSERT_EQ(clean.screen.width, 640);
    EXPECT_TRUE(goneOn.screen.width == 640 && goneOn.screen.rgb == clean.screen.rgb)
        << "the game goes on as if nothing happened";
    EXPECT_EQ(dataContents(game.path()), before);
}

Prepare withFile(const std::string& name, const std::string& bytes) {
    return [=](const fs::path& data) { writeText(data / name, bytes); };
}

Prepare withDirectory(const std::string& name) {
    return [=](const fs::path& data) { fs::create_directory(data / name); };
}

Prepare withUnreadableFile(const std::string& name, const std::string& bytes) {
    return [=](const fs::path& data) {
        writeText(data / name, bytes);
        fs::permissions(data / name, fs::perms::none);
    };
}

std::string morviBytes() {
    return readText(fs::path(KAJUTA_GAME_DIR) / "DANE" / "morvi.gra");
}

// A saved game of the default set: cabin 2, 3 lives, its grid all walls but a Start.
std::string savedGameBytes() {
    std::string bytes(322, '\0');
    bytes[0] = 5;
    bytes.replace(1, 5, "morvi");
    bytes[11] = 3;
    bytes[12] = 2;
    for (std::size_t i = 14; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(Wall);
    }
    bytes[14 + 20] = static_cast<char>(Start);
    return bytes;
}

// The cases of a command that writes `extension` files. `command(name)` gives the keys of
// the command for a typed name that does not exist yet; `overwrite` is added for a name
// that exists, to answer the question.
std::vector<FaultCase> writeCases(const std::string& extension, const std::string& oldBytes,
                                  const CommandKeys& command) {
    const Prepare old = withFile("old" + extension, oldBytes);
    const std::string overwrite = " T";
    return {
        {"read-only DANE, new name", Fault::ReadOnlyData, {}, command("nowy")},
        {"read-only DANE, old name", Fault::ReadOnlyData, old, command("old") + overwrite},
        {"full disk, new name", Fault::FullDisk, {}, command("nowy")},
        {"full disk, old name", Fault::FullDisk, old, command("old") + overwrite},
        {"name taken by a directory", Fault::None, withDirectory("taken" + extension),
         command("taken") + overwrite},
        {"name with a slash", Fault::None, {}, command("a/b")},
        {"name ..", Fault::None, {}, command("..")},
        {"name ../x", Fault::None, {}, command("../x")},
        {"name ..\\x", Fault::None, {}, command("..\\x")},
    };
}

// The cases of a command that reads the file `name` + `extension` whose sound bytes are
// `bytes`, cut at each of `boundaries`.
std::vector<FaultCase> readCases(const std::string& name, const std::string& extension,
                                 const std::string& bytes,
                                 const std::vector<std::size_t>& boundaries,
                                 const CommandKeys& command) {
    std::vector<FaultCase> cases = {
        {"a directory", Fault::None, withDirectory(name + extension), command(name)},
        {"an unreadable file", Fault::None, withUnreadableFile(name + extension, bytes),
         command(name)},
    };
    for (std::size_t size : boundaries) {
        cases.push_back({"cut to " + std::to_string(size) + " bytes", Fault::None,
                         withFile(name + extension, bytes.substr(0, size)), command(name)});
    }
    return cases;
}

// The field boundaries of the default level set of 4 cabins: length byte, header, count,
// reserved byte, each grid; and one byte short of whole.
std::vector<std::size_t> levelSetBoundaries() {
    const std::size_t whole = morviBytes().size();
    std::vector<std::size_t> sizes = {0, 1, 11, 12};
    for (std::size_t end = 13; end < whole; end += 308) {
        sizes.push_back(end);
    }
    sizes.push_back(whole - 1);
    return sizes;
}

// A command of the game that writes or reads a file named at its prompt, where it is given,
// and the faults it meets.
struct FaultCommand {
    std::string name;
    Command command;
    std::function<std::vector<FaultCase>()> cases;
};

const std::string EditorAt = ToMenu + ToEditor + "Space\n";

std::vector<FaultCase> kontynuujCases(const CommandKeys& load) {
    std::vector<FaultCase> cases =
        readCases("zly", ".sav", savedGameBytes(), {0, 1, 11, 12, 14, 321}, load);
    // A sound saved game whose level set is cut short.
    std::string setInSave = savedGameBytes();
    setInSave[0] = 4;
    setInSave.replace(1, 4, "cuty");
    const std::string cut = morviBytes().substr(0, 13 + 308);
    cases.push_back({"its level set cut short", Fault::None,
                     [=](const fs::path& data) {
                         writeText(data / "zly.sav", setInSave);
                         writeText(data / "cuty.gra", cut);
                     },
                     load("zly")});
    return cases;
}

// After the box of "Odczytaj" the menu's Start plays the level set that was loaded before;
// after the box of F5 the editor shows the board it had, and placing goes on.
const FaultCommand FaultCommands[] = {
    {"SavingDuringPlay",
     {ToMenu + ToPlay, "Right\n", "Right\n"},
     [] {
         return writeCases(".sav", savedGameBytes(),
                           [](const std::string& name) { return "F9 " + typedLine(name); });
     }},
    {"EditorSaveAll",
     {EditorAt, "Right Space\n", "Right Space\n"},
     [] {
         return writeCases(".gra", morviBytes(),
                           [](const std::string& name) { return "F4 " + typedLine(name); });
     }},
    {"EditorSaveLocked",
     {EditorAt, "Right Space\n", "Right Space\n"},
     [] {
         return writeCases(".gra", morviBytes(), [](const std::string& name) {
             return "F6 " + typedLine(name) + " " + typedLine("kod");
         });
     }},
    {"Odczytaj",
     {ToMenu, "Up Enter\n", "Down Up Enter\n"},
     [] {
         return readCases("zly", ".gra", morviBytes(), levelSetBoundaries(),
                          [](const std::string& name) { return "Down Enter " + typedLine(name); });
     }},
    {"Kontynuuj",
     {ToMenu, "Up Up Enter\n", "Down Down Up Up Enter\n"},
     [] {
         return kontynuujCases(
             [](const std::string& name) { return "Down Down Enter " + typedLine(name); });
     }},
    {"EditorRead",
     {EditorAt, "Right Space\n", "Right Space\n"},
     [] {
         return readCases("zly", ".gra", morviBytes(), levelSetBoundaries(),
                          [](const std::string& name) { return "F5 " + typedLine(name); });
     }},
};

void PrintTo(const FaultCommand& command, std::ostream* out) {
    *out << command.name;
}

class FaultInjectionTest : public ::testing::TestWithParam<FaultCommand> {};

TEST_P(FaultInjectionTest, BoxThenTheGameGoesOnAndDaneIsUntouched) {
    for (const FaultCase& c : GetParam().cases()) {
        checkFaultCase(GetParam().command, c);
    }
}

std::string commandName(const ::testing::TestParamInfo<FaultCommand>& tested) {
    return tested.param.name;
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultInjectionTest, ::testing::ValuesIn(FaultCommands),
                         commandName);

} // namespace
} // namespace kajuta::test
