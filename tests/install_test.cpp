// make install into a temporary prefix, then the installed program run from elsewhere.
#include "test_support.h"

namespace kajuta::test {
namespace {

// Single quotes keep spaces and dollar signs in a path from being interpreted by the shell.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Unpacks the wait status that std::system returns into the command's exit code. The result is -1,
// which no exit code can be, when the shell did not end normally or could not be started.
int runShell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Looks at every fourth pixel both ways, so a 32 by 32 icon is judged by 64 samples and a detail
// between them can go unnoticed. An image without pixels gives false.
bool anyColourBut(const ScreenImage& image, int colour) {
    for (int y = 0; y < image.height; y += 4) {
        for (int x = 0; x < image.width; x += 4) {
            if (colourAt(image, x, y) != colour) {
                return true;
            }
        }
    }
    return false;
}

TEST(Install, TheInstalledProgramRunsFromAnyDirectoryWithItsOwnFiles) {
    TempDir root("install");
    const fs::path prefix = root.path() / "prefix";
    const fs::path home = root.path() / "home";
    const fs::path elsewhere = root.path() / "elsewhere";
    fs::create_directories(home);
    fs::create_directories(elsewhere);
    // Everything below reads the installed tree, so a failed install ends the test here, with the
    // install's own output as the message.
    ASSERT_EQ(runShell("cmake --install " + quoted(KAJUTA_BUILD_DIR) + " --prefix " +
                       quoted(prefix) + " > " + quoted(root.path() / "install.log") + " 2>&1"),
              0)
        << readText(root.path() / "install.log");

    EXPECT_TRUE(fs::exists(prefix / "bin/kajuta"));
    EXPECT_TRUE(fs::exists(prefix / "share/applications/kajuta.desktop"));
    EXPECT_TRUE(fs::exists(prefix / "share/man/man6/kajuta.6"));
    EXPECT_NE(readText(prefix / "share/applications/kajuta.desktop").find("Icon=kajuta"),
              std::string::npos);
    const fs::path game = KAJUTA_GAME_DIR;
    EXPECT_EQ(readBytes(prefix / "share/locale/en/LC_MESSAGES/kajuta.mo"),
              readBytes(fs::path(KAJUTA_BUILD_DIR) / "locale/en/LC_MESSAGES/kajuta.mo"));
    for (const char* file : {"Rysunki.dat", "DANE/morvi.gra", "DANE/mistrz.gra", "DANE/dane1.dat",
                             "DANE/dane2.dat", "DANE/dane1en.dat"}) {
        // A data file is compared only if the game directory has it, so its absence there is not a
        // failure.
        if (fs::exists(game / file)) {
            EXPECT_EQ(readBytes(prefix / "share/kajuta" / file), readBytes(game / file)) << file;
        }
    }
    EXPECT_TRUE(fs::exists(prefix / "share/metainfo/io.github.kajuta.Kajuta.metainfo.xml"));
    if (fs::exists(game / "Rysunki.dat")) {
        for (const int size : {32, 48, 64, 128, 256}) {
            const std::string side = std::to_string(size);
            const ScreenImage icon =
                readPng(prefix / "share/icons/hicolor" / (side + "x" + side) / "apps/kajuta.png");
            EXPECT_EQ(icon.width, size);
            EXPECT_EQ(icon.height, size);
            EXPECT_TRUE(anyColourBut(icon, 0)) << side << ": the tiles are drawn";
        }
    }

    // The same script through the build's program in a copy of its game directory and through
    // the installed one, run from an unrelated directory with a fresh home: the same screen.
    const fs::path script = root.path() / "script.txt";
    // The installed program reads its keys from this file, while runProgram below is handed the
    // same keys directly.
    writeText(script, ToMenu);
    GameDir built;
    const RunResult fromBuild =
        runProgram(built.path(), ToMenu, "--screenshot " + quoted(root.path() / "built.png"));
    EXPECT_EQ(fromBuild.exitCode, 0) << fromBuild.output;

    // The installed program with `options`, leaving NAME.png and NAME.log.
    const auto runInstalled = [&](const std::string& options, const std::string& name) {
        const fs::path log = root.path() / (name + ".log");
        // Starting in an unrelated directory shows that the program does not need its working
        // directory to find its data. Unsetting both variables keeps the caller's environment from
        // pointing it elsewhere, and the fresh HOME decides where its own files go.
        const std::string command =
            "cd " + quoted(elsewhere) + " && env -u KAJUTA_DATA -u " +
            "XDG_DATA_HOME HOME=" + quoted(home) + " " + quoted(prefix / "bin/kajuta") +
            " --headless " + options + " --replay " + quoted(script) + " --screenshot " +
            quoted(root.path() / (name + ".png")) + " > " + quoted(log) + " 2>&1";
        EXPECT_EQ(runShell(command), 0) << readText(log);
    };
    runInstalled("", "installed");

    const ScreenImage installed = readPng(root.path() / "installed.png");
    ASSERT_EQ(installed.width, 640);
    // Two blank screens would also be equal, so the comparison with the build's screen counts only
    // together with this check.
    EXPECT_TRUE(anyColourBut(installed, 0)) << "the menu is drawn";
    EXPECT_TRUE(installed.rgb == readPng(root.path() / "built.png").rgb);
    // With XDG_DATA_HOME unset, the player's files belong under .local/share in HOME, not in the
    // installed tree.
    EXPECT_TRUE(fs::exists(home / ".local/share/kajuta/DANE/morvi.gra"));
    EXPECT_TRUE(fs::exists(home / ".local/share/kajuta/DANE/mistrz.gra"));
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing is written where it was started";

    // In English, the installed program finds its installed catalog.
    runInstalled("--lang en", "english");
    // This run shares its home with the one before, so it starts with the files already there.
    // Only the language option differs, and the English picture shows that the catalog was found.
    EXPECT_TRUE(readPng(root.path() / "english.png").rgb ==
                readPng(fs::path(KAJUTA_SOURCE_DIR) / "tests/golden/menu_en.png").rgb)
        << readText(root.path() / "english.log");
}

// The version of CMakeLists.txt is the one that --version, the manual page, the AppStream
// release list and NEWS.md's newest heading give.
TEST(Install, OneVersionEverywhere) {
    const std::string project = readText(fs::path(KAJUTA_SOURCE_DIR) / "CMakeLists.txt");
    const std::string marker = "project(kajuta VERSION ";
    const std::size_t at = project.find(marker);
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + marker.size();
    // The version is the text from the end of the marker up to the next space. That space must
    // follow on the same line, or the line break would become part of the version.
    const std::string version = project.substr(from, project.find(' ', from) - from);
    ASSERT_FALSE(version.empty());

    TempDir root("version");
    const std::string out = (root.path() / "version.txt").string();
    ASSERT_EQ(
        std::system(("'" + std::string(KAJUTA_BINARY) + "' --version > '" + out + "'").c_str()), 0);
    EXPECT_EQ(readText(out), "kajuta " + version + "\n");
    const fs::path build = KAJUTA_BUILD_DIR;
    // The closing quote is part of the search, so version 1.2 would not be found inside 1.2.3.
    EXPECT_NE(readText(build / "kajuta.6").find("\"kajuta " + version + "\""), std::string::npos);
    const std::string metainfo = readText(build / "io.github.kajuta.Kajuta.metainfo.xml");
    // The space after the word keeps the enclosing releases element from matching, so this finds
    // the first release entry.
    const std::size_t release = metainfo.find("<release ");
    ASSERT_NE(release, std::string::npos);
    // The piece cut out stops before the closing bracket, which is why the expected text ends in a
    // slash. The date is the ten characters of release.txt after the version and one separator:
    // for a version of five characters, positions 6 to 15.
    EXPECT_EQ(metainfo.substr(release, metainfo.find('>', release) - release),
              "<release version=\"" + version + "\" date=\"" +
                  readText(build / "release.txt").substr(version.size() + 1, 10) + "\"/");
    const std::string news = readText(fs::path(KAJUTA_SOURCE_DIR) / "NEWS.md");
    // Without any heading both searches below would give npos and compare equal, so one has to
    // exist first. Equal positions then mean that the first heading is the one with this version.
    ASSERT_NE(news.find("\n## "), std::string::npos);
    EXPECT_EQ(news.find("\n## "), news.find("\n## " + version + " ("))
        << "the project's version is NEWS.md's newest";
}

} // namespace
} // namespace kajuta::test
