#pragma once
// What every kajuta-tool command shares: level-set files named by host paths (taken as the
// shell gives them: letter case counts, no game-directory rules), read and written with the
// game's own file code, the game directory with the picture bank, and
// PNG images of the screen.

#include "files/level_set.h"
#include "files/level_set_contents.h"
#include "model/cabin.h"
#include "platform/screen_png.h"

#include <optional>
#include <string>
#include <vector>

namespace kajuta::tool {

// Exit codes of every command.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1; // the command's answer is "no": a problem, no solution, not solved
constexpr int ExitUsage = 2;  // the command could not do its work (bad file, bad arguments)
constexpr int ExitBug = 3;    // a solution that the game does not accept

// The exit codes as --help states them.
constexpr const char* ExitCodesText =
    "Exit codes:\n"
    "  0  done, and the answer is yes: no problem found (check), the set written (import),\n"
    "     a solution found and accepted by the game (solve), every cabin solved (verify),\n"
    "     every cabin rated with a solution (rate)\n"
    "  1  the answer is no: a problem in the set (check), no solution (solve), a cabin not\n"
    "     solved (verify), a cabin not playable, without a solution, or with none found within\n"
    "     the limits (rate)\n"
    "  2  the command could not do its work: bad arguments, a file that cannot be read or\n"
    "     written, an existing file that import would replace without --force\n"
    "  3  a bug: the game does not accept a solution that the solver found\n";

struct LevelSetFile {
    LevelSetContents contents;
    bool locked = false;
};

// Reads a level-set file at a host path through the game's reader. On failure prints why to
// standard error and returns nothing.
std::optional<LevelSetFile> loadLevelSetFile(const std::string& hostFile);
// A level set of the grids with that reserved byte.
LevelSet levelSetOf(const std::vector<CabinGrid>& grids, std::uint8_t reserved);
// Writes the grids as a level-set file at a host path through the game's writer; with
// FileReplacing::Refused an existing file (or anything at the name) is left as it is.
WriteResult writeGrids(const std::string& hostFile, const std::vector<CabinGrid>& grids,
                       std::uint8_t reserved, bool locked, const std::string& code,
                       FileReplacing replacing = FileReplacing::Allowed);
// Cabin `number` (1-based) of the set, or nothing (with a message) when there is none.
std::optional<CabinGrid> cabinOfSet(const LevelSetFile& set, int number);

// The directory that holds the running kajuta-tool.
std::string toolDirectory();
std::string absolutePath(const std::string& path);
// The game directory to use: `given`, or the "game" directory next to the tool, or the
// working directory.
std::string gameDirectory(const std::string& given);
// Makes the game directory the working directory and reads its picture bank, which the
// commands that draw read again; on failure prints why and returns false. Host paths must be made
// absolute before.
bool enterGameDirectory(const std::string& directory);

// The wall frame with the board inside it: pixels (160, 0) to (639, 319) of the screen.
constexpr int BoardImageLeft = 160;
constexpr int BoardImageTop = 0;
constexpr int BoardImageWidth = 480;
constexpr int BoardImageHeight = 320;

ScreenImage cropImage(const ScreenImage& image, int left, int top, int width, int height);
ScreenImage scaleImage(const ScreenImage& image, int factor);
// Whether two screen images agree in the rectangle (both corners included).
bool sameRegion(const ScreenImage& a, const ScreenImage& b, int x1, int y1, int x2, int y2);

} // namespace kajuta::tool
