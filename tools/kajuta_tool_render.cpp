// render: cabins drawn by the game's own drawing code at the set-up of play.
#include "kajuta_tool_commands.h"
#include "kajuta_tool_common.h"
#include "kajuta_tool_game.h"

#include "files/pictures.h"
#include "game/screen_layout.h"
#include "game/screen_view.h"
#include "game/session_input.h"
#include "model/game_run.h"
#include "platform/session.h"
#include "play/play_loop.h"
#include "screen/graphics.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace kajuta::tool {

namespace {

// The number of passes movedOnScreen runs without a key once set-up is done; fewer run if play
// ends first.
constexpr int IdlePassesAfterSetUp = 4;

// Both renderers begin here, so a picture drawn earlier in the same process leaves nothing behind.
// The platform is reset before graphics open, and the board is cleared last, over the frame.
void drawFrameAndClearedBoard(const PictureBank& pictures) {
    resetPlatform();
    openGraphics();
    drawScreenFrame(pictures);
    drawStatusLabels();
    clearPlayArea();
}

bool writeBoard(const CabinGrid& grid, int scale, const std::string& out) {
    const ScreenImage board = cropImage(setUpScreen(grid), BoardImageLeft, BoardImageTop,
                                        BoardImageWidth, BoardImageHeight);
    if (std::string reason; !writePng(scaleImage(board, scale), out, &reason)) {
        std::cerr << out << ": cannot write the picture: " << reason << "\n";
        return false;
    }
    return true;
}

// Pads to three digits so that the files sort in cabin order: 7 gives cabin-007.png and 255 gives
// cabin-255.png.
std::string numberedName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "cabin-%03d.png", number);
    return name;
}

} // namespace

// Draws on the shared screen and returns it as an image. The picture bank is read without a path,
// so the game directory must have been entered first.
ScreenImage setUpScreen(const CabinGrid& grid) {
    ScreenPlayView view(readPictureBank());
    drawFrameAndClearedBoard(view.pictures());
    Cabin cabin;
    cabin.cells = grid;
    SessionPlayInput input;
    setUpPlay(cabin, false, view, input);
    return currentScreenImage();
}

// Builds the screen GameHarness::reachesCabinAfter expects once the game has moved on: unlike
// setUpScreen it runs the spiral wipe and sets the place, so that the cabin number can be compared
// too.
ScreenImage movedOnScreen(const CabinGrid& grid, int number) {
    ScreenPlayView view(readPictureBank());
    drawFrameAndClearedBoard(view.pictures());
    spiralWipe(view.pictures());
    Cabin cabin;
    cabin.cells = grid;
    SessionPlayInput input;
    view.setPlace({"", StartLives, static_cast<std::int16_t>(number)});
    PlayState play = setUpPlay(cabin, true, view, input);
    for (int pass = 0; pass < IdlePassesAfterSetUp && !play.done; ++pass) {
        runPass(play, std::nullopt);
    }
    return currentScreenImage();
}

int renderCommand(const RenderOptions& options) {
    // Paths are made absolute before enterGameDirectory changes what a relative path refers to.
    const std::string file = absolutePath(options.file);
    const std::string out = absolutePath(options.out);
    const std::string all = absolutePath(options.allDirectory);
    const std::optional<LevelSetFile> set = loadLevelSetFile(file);
    if (!set || !enterGameDirectory(gameDirectory(options.dataDirectory))) {
        return ExitUsage;
    }
    if (!all.empty()) {
        std::error_code error;
        std::filesystem::create_directories(all, error);
        for (int i = 1; i <= set->contents.count; ++i) {
            // Cabins count from 1 and grids from 0. The first picture that cannot be written ends
            // the command, and those before it stay on disk.
            const std::string path = (std::filesystem::path(all) / numberedName(i)).string();
            if (!writeBoard(set->contents.grids[static_cast<std::size_t>(i - 1)], options.scale,
                            path)) {
                return ExitUsage;
            }
        }
        std::cout << all << ": " << int{set->contents.count} << " pictures\n";
        return ExitOk;
    }
    const std::optional<CabinGrid> grid = cabinOfSet(*set, options.number);
    if (!grid) {
        return ExitUsage;
    }
    return writeBoard(*grid, options.scale, out) ? ExitOk : ExitUsage;
}

} // namespace kajuta::tool
