// The kajuta program: options, the session, and the game's start-up and menu.
#include "game/menu.h"
#include "platform/failure.h"
#include "platform/keyscript.h"
#include "platform/session.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {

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
};

constexpr int ExitScriptRefused = 2;
constexpr int ExitRuntimeError = 1;

bool loadScript(const std::string& path, kajuta::SessionOptions& session) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot read the key script\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    kajuta::ParsedScript parsed = kajuta::parseKeyScript(text.str());
    if (parsed.error) {
        std::cerr << path << ":" << parsed.error->line << ": " << parsed.error->message << "\n";
        return false;
    }
    session.script = std::move(parsed.keys);
    session.hasScript = true;
    return true;
}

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

void writeScreenshotIfAsked(const std::string& path) {
    if (!path.empty() && !kajuta::writeScreenshot(path)) {
        std::cerr << path << ": cannot write the screenshot\n";
    }
}

int runGame(const Options& options, const kajuta::SessionOptions& session) {
    try {
        kajuta::startSession(session);
        const int code = kajuta::runProgram();
        writeScreenshotIfAsked(options.screenshotPath);
        kajuta::endSession();
        return code;
    } catch (const kajuta::RunFinished&) {
        writeScreenshotIfAsked(options.screenshotPath);
        kajuta::endSession();
        return 0;
    } catch (const kajuta::RuntimeError& error) {
        writeScreenshotIfAsked(options.screenshotPath);
        kajuta::endSession();
        std::cerr << "Runtime error " << error.code() << "\n" << error.detail() << "\n";
        return ExitRuntimeError;
    } catch (const std::bad_alloc&) {
        kajuta::endSession();
        std::cerr << "Runtime error " << kajuta::ErrorCode::HeapExhausted << "\nout of memory\n";
        return ExitRuntimeError;
    }
}

} // namespace

int main(int argc, char** argv) {
    // A file-size limit must make a write fail, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);

    Options options;
    CLI::App app{"Kajuta: walk the cabins, collect the vials, lay the pipe to the exit."};
    app.set_version_flag("--version", std::string("kajuta ") + KAJUTA_VERSION);
    app.add_option("--data", options.dataDir, "The game directory (holds Rysunki.dat and DANE/)");
    app.add_flag("--headless", options.headless, "Run without a window (needs --replay)");
    app.add_option("--replay", options.replayPath, "Feed the keys of this key script");
    app.add_option("--record", options.recordPath, "Write every key to this key script");
    app.add_option("--speed", options.speed, "Real time per virtual time (default 1)")
        ->check(CLI::PositiveNumber);
    app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (Alt+Enter switches)");
    app.add_option("--scale", options.scale, "Window scale of 640 x 480")->check(CLI::Range(1, 16));
    app.add_option("--screenshot", options.screenshotPath,
                   "Write the screen as a PNG when the run ends");
    app.add_option(
        "--linger", options.lingerMs,
        "Headless: virtual ms the run goes on after the last scripted key (default 2000)");
    CLI11_PARSE(app, argc, argv);

    if (options.headless && options.replayPath.empty()) {
        std::cerr << "--headless needs --replay FILE\n";
        return ExitScriptRefused;
    }
    kajuta::SessionOptions session;
    session.headless = options.headless;
    session.speed = options.speed;
    session.lingerMs = options.lingerMs;
    session.fullscreen = options.fullscreen;
    session.scale = options.scale;
    session.recordPath = absolute(options.recordPath);
    if (!options.replayPath.empty() && !loadScript(options.replayPath, session)) {
        return ExitScriptRefused;
    }
    options.screenshotPath = absolute(options.screenshotPath);
    if (!options.dataDir.empty() && chdir(options.dataDir.c_str()) != 0) {
        std::cerr << options.dataDir << ": cannot enter the game directory\n";
        return ExitRuntimeError;
    }
    return runGame(options, session);
}
