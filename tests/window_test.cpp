// The window back end under SDL's offscreen video driver: the keys that belong to the window
// (F12, Alt+Enter) never reach the game, F12 leaves numbered screenshots, a save is announced
// in the title, closing ends the run.
// The one test that knows SDL: it types into the window by pushing SDL events.
#include "game/save_dialog.h"
#include "platform/clock.h"
#include "play_fixture.h"
#include "screen/picture_area.h"

#include "window_fixture.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace kajuta::test {
namespace {

TEST_F(WindowTest, TheGameSeesNeitherF12NorAltEnterNorAltLetters) {
    pushKey(SDLK_F12);
    pushKey(SDLK_RETURN, KMOD_LALT);
    pushKey(SDLK_KP_ENTER, KMOD_RALT);
    pushKey(SDLK_a, KMOD_LALT);
    pushText("a");
    pushCharacter('x');
    pushKey(SDLK_RETURN);
    pushKey(SDLK_DOWN);
    pushKey(SDLK_F9);
    const std::vector<KeyPress> expected = keys("x Enter Down F9");
    for (const KeyPress& key : expected) {
        const KeyPress read = readKeyPress();
        EXPECT_EQ(read.code, key.code);
        EXPECT_EQ(read.scan, key.scan);
    }
    EXPECT_FALSE(keyPressed());
}

// Text input as a Polish keyboard gives it: each Polish letter becomes its plain letter,
// whatever else the fonts cannot draw is dropped, and the letters keep their order.
TEST_F(WindowTest, TypedPolishLettersArriveAsTheirPlainLetters) {
    const struct {
        const char* text;
        const char* keys;
    } cases[] = {
        {"żółw", "\"zolw\""},           {"ąćęłńóśźż", "\"acelnoszz\""},
        {"ĄĆĘŁŃÓŚŹŻ", "\"ACELNOSZZ\""}, {"zażółć gęślą", "\"zazolc gesla\""},
        {"€x\xff\tß", "\"x\""},
    };
    for (const auto& c : cases) {
        pushText(c.text);
        pushKey(SDLK_RETURN);
        std::vector<KeyPress> expected = keys(c.keys);
        expected.push_back(KeyPress{KeyCode::Enter, 0});
        std::vector<KeyPress> read;
        do {
            read.push_back(readKeyPress());
        } while (read.back().code != KeyCode::Enter);
        EXPECT_EQ(read, expected) << c.text;
    }
    EXPECT_FALSE(keyPressed());
}

TEST_F(WindowTest, AltEnterSwitchesFullscreenBackAndForth) {
    ASSERT_FALSE(fullscreen());
    const bool expected[] = {true, false, true};
    for (bool wanted : expected) {
        pushKey(SDLK_RETURN, KMOD_LALT);
        pushCharacter('k');
        EXPECT_EQ(readKeyPress().code, 'k');
        EXPECT_EQ(fullscreen(), wanted);
    }
}

TEST_F(WindowTest, F12WritesTheScreenIntoNumberedFilesWithoutOverwriting) {
    setColor(4);
    drawRectangle(10, 20, 110, 120);
    fs::create_directories("screenshots");
    writeText("screenshots/kajuta-0002.png", "someone else's");
    pushKey(SDLK_F12);
    pushKey(SDLK_F12);
    pushCharacter('z');
    EXPECT_EQ(readKeyPress().code, 'z');

    EXPECT_EQ(readText("screenshots/kajuta-0002.png"), "someone else's");
    for (const char* file : {"screenshots/kajuta-0001.png", "screenshots/kajuta-0003.png"}) {
        const ScreenImage image = readPng(file);
        ASSERT_EQ(image.width, 640) << file;
        ASSERT_EQ(image.height, 480) << file;
        EXPECT_EQ(colourAt(image, 10, 20), 4) << file;
        EXPECT_EQ(colourAt(image, 60, 20), 4) << file;
        EXPECT_EQ(colourAt(image, 60, 60), 0) << file;
    }
}

// A dangling link at the next number is never followed out of screenshots/, and a write that
// fails (a full disk: a file-size limit of 0) leaves nothing behind.
TEST_F(WindowTest, F12FollowsNoLinkAndAFailedScreenshotLeavesNothing) {
    fs::create_directories("screenshots");
    const fs::path outside = directory.path() / "outside.png";
    fs::create_symlink(outside, "screenshots/kajuta-0001.png");
    pushKey(SDLK_F12);
    pushCharacter('y');
    EXPECT_EQ(readKeyPress().code, 'y');
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(fs::is_symlink("screenshots/kajuta-0001.png"));
    EXPECT_EQ(readPng("screenshots/kajuta-0002.png").width, 640);

    rlimit previousLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = previousLimit;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    pushKey(SDLK_F12);
    pushCharacter('z');
    const KeyPress read = readKeyPress();
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(read.code, 'z');
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("screenshots")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kajuta-0001.png", "kajuta-0002.png"}));
}

// F9 in play: the window's title says what was saved, for a few seconds, and the screen
// is as the save left it without the word.
TEST_F(WindowTest, ASaveIsAnnouncedInTheTitleForAFewSeconds) {
    fs::create_directories("DANE");
    ASSERT_NE(theWindow(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(theWindow()), "Kajuta");
    for (const char c : std::string("gra1")) {
        pushCharacter(c);
    }
    pushKey(SDLK_RETURN);
    saveDuringPlay({"proba", StartLives, 0}, cabinFromRows({"@ES"}));
    ASSERT_TRUE(fs::exists("DANE/gra1.sav"));
    EXPECT_STREQ(SDL_GetWindowTitle(theWindow()), "Kajuta \u2014 zapisano DANE/gra1.sav");
    advanceClock(AnnounceMicros - 100000);
    EXPECT_STREQ(SDL_GetWindowTitle(theWindow()), "Kajuta \u2014 zapisano DANE/gra1.sav");
    advanceClock(200000);
    EXPECT_STREQ(SDL_GetWindowTitle(theWindow()), "Kajuta");
    // A name that cannot be written under writes nothing and says nothing.
    for (const char c : std::string("abcdefghijkl")) {
        pushCharacter(c);
    }
    pushKey(SDLK_RETURN);
    pushCharacter('x'); // closes the message box
    saveDuringPlay({"proba", StartLives, 0}, cabinFromRows({"@ES"}));
    EXPECT_STREQ(SDL_GetWindowTitle(theWindow()), "Kajuta");
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_THROW(readKey(), RunFinished);
}

// The window's pixels, as the back end left them in the window surface (which SDL's software
// renderer draws into as well), as colours 0xRRGGBB.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }
};

WindowPixels windowPixels() {
    WindowPixels pixels;
    SDL_Surface* surface = SDL_GetWindowSurface(theWindow());
    if (surface == nullptr || SDL_LockSurface(surface) != 0) {
        return pixels;
    }
    pixels.width = surface->w;
    pixels.height = surface->h;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 value = 0;
            std::memcpy(&value,
                        row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel,
                        surface->format->BytesPerPixel);
            Uint8 red = 0, green = 0, blue = 0;
            SDL_GetRGB(value, surface->format, &red, &green, &blue);
            pixels.rgb.push_back(static_cast<std::uint32_t>(red << 16 | green << 8 | blue));
        }
    }
    SDL_UnlockSurface(surface);
    return pixels;
}

std::uint32_t rgbOfColour(int colour) {
    const auto rgb = paletteColour(colour);
    return static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
}

// The window shows the current screen: the back end presents before it waits for a key.
void showTheScreen() {
    pushCharacter('k');
    EXPECT_EQ(readKeyPress().code, 'k');
}

// Counts the window pixels that are not the screen's pixel (x * scale, y * scale) of the
// 640 x 480 screen shown at a whole `scale` from (left, top).
int pixelsOtherThanTheScreen(const WindowPixels& window, int scale, int left, int top) {
    int wrong = 0;
    for (int y = 0; y < 480 * scale; ++y) {
        for (int x = 0; x < 640 * scale; ++x) {
            const int colour = framebuffer()[framebufferIndex(x / scale, y / scale)];
            wrong += window.at(left + x, top + y) != rgbOfColour(colour) ? 1 : 0;
        }
    }
    return wrong;
}

// A screen with something in every colour and in many rows.
void drawTestPattern() {
    for (int colour = 1; colour < 16; ++colour) {
        setColor(colour);
        drawRectangle(colour * 30, colour * 20, colour * 30 + 200, colour * 20 + 100);
        drawLine(0, colour * 29, 639, 479 - colour * 29);
    }
    setColor(15);
    setTextStyle(1, 0, 3);
    drawText(20, 10, "Kontynuuj");
}

// Both ways of presenting: scaled into the window's pixels, and through a renderer (SDL's
// software renderer, chosen with SDL_RENDER_DRIVER as a user could).
class WindowPictureTest : public WindowTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            setenv("SDL_RENDER_DRIVER", "software", 1);
        }
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        unsetenv("SDL_RENDER_DRIVER");
    }
};

INSTANTIATE_TEST_SUITE_P(Presenting, WindowPictureTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Renderer" : "Surface"; });

TEST_P(WindowPictureTest, ShowsTheScreenPixelForPixelAndEveryLaterChange) {
    drawTestPattern();
    showTheScreen();
    WindowPixels window = windowPixels();
    ASSERT_EQ(window.width, 640);
    EXPECT_EQ(pixelsOtherThanTheScreen(window, 1, 0, 0), 0);

    // Changes in a few rows only, one of them drawn over with what it held.
    putPixel(5, 400, 12);
    setColor(10);
    drawLine(100, 300, 500, 300);
    putPixel(7, 7, getPixel(7, 7));
    showTheScreen();
    window = windowPixels();
    EXPECT_EQ(window.at(5, 400), rgbOfColour(12));
    EXPECT_EQ(pixelsOtherThanTheScreen(window, 1, 0, 0), 0);
}

TEST_P(WindowPictureTest, AWholeScaleIsNearestPixelAndCentred) {
    drawTestPattern();
    SDL_SetWindowSize(theWindow(), 1300, 970);
    showTheScreen();
    const WindowPixels window = windowPixels();
    ASSERT_EQ(window.width, 1300);
    EXPECT_EQ(pixelsOtherThanTheScreen(window, 2, 10, 5), 0);
    EXPECT_EQ(window.at(5, 500), 0u); // the bar beside
    EXPECT_EQ(window.at(1295, 500), 0u);
}

// Sharp scaling, worked out from its definition: along each axis the screen is enlarged by
// the largest whole number that fits (nearest pixel), and each window pixel's centre then
// takes the two enlarged pixels around it, linearly.
struct AxisSample {
    int first = 0;
    int second = 0;
    double weight = 0;
};

AxisSample sharpSample(int outputPixel, int output, int picture) {
    const int factor = std::max(1, output / picture);
    const int enlarged = picture * factor;
    const double centre = std::clamp((outputPixel + 0.5) * enlarged / output - 0.5, 0.0,
                                     static_cast<double>(enlarged - 1));
    const int left = static_cast<int>(centre);
    const int right = std::min(left + 1, enlarged - 1);
    return AxisSample{left / factor, right / factor, centre - left};
}

double channelOf(int colour, int shift) {
    return static_cast<double>(rgbOfColour(colour) >> shift & 0xff);
}

int screenColour(int x, int y) {
    return framebuffer()[framebufferIndex(x, y)];
}

TEST_P(WindowPictureTest, AFractionalScaleIsSharpWholeEnlargementThenLinear) {
    drawTestPattern();
    SDL_SetWindowSize(theWindow(), 1700, 1275); // 2.66 times: no whole scale fills 80 %
    showTheScreen();
    const WindowPixels window = windowPixels();
    ASSERT_EQ(window.width, 1700);
    // Our scaler rounds to 1/256 of a pixel; SDL's software renderer places its samples a
    // little differently (by up to 9 levels of 255 here). Nearest or plain linear scaling
    // would be off by up to 255 on every edge.
    const double tolerance = GetParam() ? 12 : 4;
    int wrong = 0;
    for (int y = 0; y < 1275; ++y) {
        const AxisSample down = sharpSample(y, 1275, 480);
        for (int x = 0; x < 1700; ++x) {
            const AxisSample across = sharpSample(x, 1700, 640);
            for (int shift : {0, 8, 16}) {
                const auto mix = [&](int row) {
                    return channelOf(screenColour(across.first, row), shift) * (1 - across.weight) +
                           channelOf(screenColour(across.second, row), shift) * across.weight;
                };
                const double expected =
                    mix(down.first) * (1 - down.weight) + mix(down.second) * down.weight;
                const double shown = static_cast<double>(window.at(x, y) >> shift & 0xff);
                wrong += std::abs(shown - expected) > tolerance ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A scale larger than the desktop (the offscreen driver's is 1024 x 768) gives way to the
// largest that fits, and says so.
class OversizedWindowTest : public WindowTest {
  protected:
    void prepareSession(SessionOptions& options) override {
        options.scale = 5;
        ::testing::internal::CaptureStderr();
    }
};

TEST_F(OversizedWindowTest, TakesTheLargestScaleThatFitsAndSaysSo) {
    const std::string said = ::testing::internal::GetCapturedStderr();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(theWindow(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_NE(said.find("scale 5 does not fit the desktop; scale 1"), std::string::npos) << said;
}

TEST_F(WindowTest, CannotBeMadeSmallerThanHalfTheScreen) {
    int width = 0;
    int height = 0;
    SDL_GetWindowMinimumSize(theWindow(), &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    SDL_SetWindowSize(theWindow(), 100, 50);
    SDL_GetWindowSize(theWindow(), &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
}

void pushWindowSize(int width, int height) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.windowID = SDL_GetWindowID(theWindow());
    event.window.data1 = width;
    event.window.data2 = height;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// After a fullscreen switch the picture is laid out in the size that the window's events
// give, not in the one SDL asked for: without a window manager the window keeps its size.
TEST_F(WindowTest, LaysThePictureOutAgainInTheSizeTheEventsGive) {
    setColor(15);
    for (int y = 0; y < 480; ++y) {
        drawLine(0, y, 319, y); // the left half white, the right half black
    }
    const struct {
        bool switchFullscreen;
        int width, height;
        std::uint32_t at200; // window pixel (200, 100)
    } steps[] = {
        {false, 640, 480, 0xffffffu}, // screen (200, 100): white
        {false, 320, 240, 0x000000u}, // half size: screen (400, 200), black
        {true, 320, 240, 0x000000u},  // fullscreen that the window never took
        {true, 640, 480, 0xffffffu},  // and back
    };
    for (const auto& step : steps) {
        if (step.switchFullscreen) {
            pushKey(SDLK_RETURN, KMOD_LALT); // SDL sends the size it asked for
            showTheScreen();
        }
        pushWindowSize(step.width, step.height); // the size the window really has
        showTheScreen();
        const WindowPixels window = windowPixels();
        ASSERT_GE(window.width, step.width);
        EXPECT_EQ(window.at(200, 100), step.at200) << step.width << " x " << step.height;
        EXPECT_EQ(window.at(step.width / 4, step.height / 2), 0xffffffu);
        EXPECT_EQ(window.at(step.width * 3 / 4, step.height / 2), 0u)
            << step.width << " x " << step.height;
    }
}

// Runs the real program in window mode in `gameDir` with the environment changed by
// `environment` (an env(1) argument list), the keys of `script` replayed; a run that would
// hang is stopped after 30 s. As in the window sessions of the tests themselves, what the
// graphics libraries keep when SDL unloads them is not counted as leaked in a sanitizer build.
RunResult runInWindow(const fs::path& gameDir, const std::string& environment,
                      const std::string& script) {
    const fs::path scriptFile = gameDir / "test-script.txt";
    writeText(scriptFile, script);
    const fs::path outputFile = gameDir / "test-output.txt";
    const std::string command = "cd '" + gameDir.string() + "' && env " + environment +
                                " ASAN_OPTIONS=detect_leaks=0 timeout 30 '" + KAJUTA_BINARY +
                                "' --data . --replay '" + scriptFile.string() + "' > '" +
                                outputFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = readText(outputFile);
    return result;
}

TEST(WindowProgram, RefusesADriverThatShowsNothingUnlessItWasChosen) {
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    const struct {
        std::string environment;
        int exitCode;
        bool refused;
    } cases[] = {
        {noDisplay, 1, true},
        {noDisplay + " SDL_VIDEODRIVER=", 1, true}, // set but empty: nothing chosen
        {noDisplay + " SDL_VIDEODRIVER=offscreen", 0, false},
        {noDisplay + " SDL_VIDEODRIVER=dummy", 0, false},
    };
    for (const auto& c : cases) {
        GameDir game;
        const RunResult run = runInWindow(game.path(), c.environment, ToMenu + "Esc\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.environment << "\n" << run.output;
        const bool refused = run.output.find("Runtime error 5\n") != std::string::npos &&
                             run.output.find("no display") != std::string::npos &&
                             run.output.find("--headless") != std::string::npos;
        EXPECT_EQ(refused, c.refused) << c.environment << "\n" << run.output;
    }
}

// Where no one could see a message box, the fault goes to stderr only and the program ends
// at once instead of waiting for a box to be closed.
TEST(WindowProgram, AFatalErrorWithoutADisplayGoesToStderrOnly) {
    GameDir game;
    fs::remove(game.path() / "DANE" / "morvi.gra");
    const RunResult run = runInWindow(game.path(), "SDL_VIDEODRIVER=offscreen", ToMenu);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Runtime error 2\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("morvi.gra"), std::string::npos) << run.output;
}

TEST(PictureArea, KeepsFourToThreeAndScalesByWholeNumbersWhenItCan) {
    const struct {
        int outputWidth, outputHeight;
        PictureArea expected;
    } cases[] = {
        {640, 480, {0, 0, 640, 480, 1}},
        {1920, 1080, {320, 60, 1280, 960, 2}}, // whole scale fills 89 %
        {2560, 1440, {320, 0, 1920, 1440, 3}}, // exactly 3
        {1366, 768, {171, 0, 1024, 768, 0}},   // scale 1 would fill only 62 %
        {1300, 970, {10, 5, 1280, 960, 2}},    // a window a little larger than scale 2
        {1000, 1000, {0, 125, 1000, 750, 0}},  // tall: bars above and below
        {320, 240, {0, 0, 320, 240, 0}},       // smaller than the screen
        {800, 480, {80, 0, 640, 480, 1}},      // wide: bars beside
    };
    for (const auto& c : cases) {
        const PictureArea area = pictureArea(c.outputWidth, c.outputHeight);
        EXPECT_EQ(area.x, c.expected.x) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(area.y, c.expected.y) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(area.width, c.expected.width) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(area.height, c.expected.height) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(area.wholeScale, c.expected.wholeScale) << c.outputWidth << "x" << c.outputHeight;
    }
}

// Scales `picture` (width x height) into an output of `outputWidth` x `outputHeight` filled
// with 9 and returns it as text, one digit per pixel (0 and 8 for the two test colours, 4
// for their even blend, anything else as '?').
std::vector<std::string> scaled(const std::vector<std::uint32_t>& picture, int width, int height,
                                int outputWidth, int outputHeight, const PictureArea& area,
                                const PictureRows& rows, std::vector<RowRun>* drawn = nullptr) {
    std::vector<std::uint32_t> output(static_cast<std::size_t>(outputWidth * outputHeight), 9);
    PictureScaler scaler(width, height, area);
    std::vector<RowRun> runs;
    scaler.draw(picture.data(), rows, output.data(), outputWidth, runs);
    if (drawn != nullptr) {
        *drawn = runs;
    }
    std::vector<std::string> text;
    for (int y = 0; y < outputHeight; ++y) {
        std::string row;
        for (int x = 0; x < outputWidth; ++x) {
            switch (
                output[static_cast<std::size_t>(y) * outputWidth + static_cast<std::size_t>(x)]) {
            case 0xff000000u:
                row += '0';
                break;
            case 0xffffffffu:
                row += '8';
                break;
            case 0xff7f7f7fu:
                row += '4';
                break;
            case 9:
                row += '9';
                break;
            default:
                row += '?';
            }
        }
        text.push_back(row);
    }
    return text;
}

constexpr std::uint32_t Black = 0xff000000u;
constexpr std::uint32_t White = 0xffffffffu;

TEST(PictureScaler, WholeScalesTakeTheNearestPixelOnlyInsideTheArea) {
    const std::vector<std::uint32_t> picture = {Black, White, White, Black}; // 2 x 2
    const std::vector<std::string> expected = {
        "999999", //
        "900889", //
        "900889", //
        "988009", //
        "988009", //
        "999999",
    };
    EXPECT_EQ(scaled(picture, 2, 2, 6, 6, PictureArea{1, 1, 4, 4, 2}, PictureRows().set()),
              expected);
}

TEST(PictureScaler, FractionalScalesEnlargeByWholeNumbersThenBlendOnlyTheEdges) {
    const std::vector<std::uint32_t> across = {Black, White}; // 2 x 1
    const struct {
        int outputWidth;
        std::string expected;
    } cases[] = {
        {5, "00488"},        // x 2.5: two whole pixels each, one blended between
        {4, "0088"},         // x 2 exactly: nearest
        {2, "08"},           // x 1 exactly: nearest
        {7, "0004888"},      // x 3.5
        {11, "00000488888"}, // x 5.5
    };
    for (const auto& c : cases) {
        const auto text = scaled(across, 2, 1, c.outputWidth, 1,
                                 PictureArea{0, 0, c.outputWidth, 1, 0}, PictureRows().set());
        EXPECT_EQ(text[0], c.expected) << c.outputWidth;
    }
    const std::vector<std::uint32_t> down = {Black, White}; // 1 x 2
    const auto column = scaled(down, 1, 2, 1, 5, PictureArea{0, 0, 1, 5, 0}, PictureRows().set());
    EXPECT_EQ(column, (std::vector<std::string>{"0", "0", "4", "8", "8"}));
}

// Only the output rows that show a marked picture row are drawn, and are said to be.
TEST(PictureScaler, DrawsOnlyTheRowsThatShowMarkedPictureRows) {
    const std::vector<std::uint32_t> picture = {Black, White, Black}; // 1 x 3
    const struct {
        PictureArea area;
        int markedRow;
        std::vector<std::string> expected;
        int begin, end;
    } cases[] = {
        {{0, 0, 1, 6, 2}, 1, {"9", "9", "8", "8", "9", "9"}, 2, 4},
        {{0, 0, 1, 6, 2}, 0, {"0", "0", "9", "9", "9", "9"}, 0, 2},
        // x 7/3, sharp: output row 4 blends picture rows 1 and 2, rows 5 and 6 show row 2
        {{0, 0, 1, 7, 0}, 2, {"9", "9", "9", "9", "?", "0", "0"}, 4, 7},
    };
    for (const auto& c : cases) {
        PictureRows rows;
        rows.set(static_cast<std::size_t>(c.markedRow));
        std::vector<RowRun> drawn;
        EXPECT_EQ(scaled(picture, 1, 3, 1, c.area.height, c.area, rows, &drawn), c.expected)
            << "row " << c.markedRow;
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].begin, c.begin);
        EXPECT_EQ(drawn[0].end, c.end);
    }
}

} // namespace
} // namespace kajuta::test
