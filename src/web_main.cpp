// The kajuta program in a web page. The page has mounted the browser's storage at
// /persist and put the default files at /defaults; it passes "--speed X" and
// "--replay FILE" from the page's address.
#include "game/menu.h"
#include "platform/failure.h"
#include "platform/game_directory.h"
#include "platform/keyscript.h"
#include "platform/session.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

EM_JS(void, kajuta_game_ended, (int code), {
    if (Module.onGameEnded) {
        Module.onGameEnded(code);
    }
});

EM_ASYNC_JS(int, kajuta_store_default_files, (), { return await Module.kajutaStoreFiles(); });

namespace {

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
        std::cerr << "key script, line " << parsed.error->line << ": " << parsed.error->message
                  << "\n";
        return false;
    }
    session.script = std::move(parsed.keys);
    session.hasScript = true;
    return true;
}

// "--speed X" and "--replay FILE"; false when an argument is not understood.
bool parseArguments(int argc, char** argv, kajuta::SessionOptions& session) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        if (name == "--speed") {
            char* end = nullptr;
            const double speed = std::strtod(argv[i + 1], &end);
            if (end == argv[i + 1] || *end != '\0' || !(speed > 0 && speed <= 10000)) {
                std::cerr << "the speed must be a number above 0 and up to 10000\n";
                return false;
            }
            session.speed = speed;
        } else if (name == "--replay") {
            if (!loadScript(argv[i + 1], session)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

bool enterTheGameDirectory() {
    kajuta::GameDirectorySearch search;
    search.workingDirectory = "/";
    search.xdgDataHome = "/persist";
    search.home = "/persist";
    search.defaultSources = {"/defaults"};
    std::string problem;
    if (!kajuta::enterGameDirectory(kajuta::chooseGameDirectory(search), problem)) {
        std::cerr << problem << "\n";
        return false;
    }
    if (kajuta_store_default_files() != 0) {
        std::cerr << "the browser refused to store the game's files\n";
    }
    return true;
}

int runGame(const kajuta::SessionOptions& session) {
    try {
        kajuta::startSession(session);
        const int code = kajuta::runProgram();
        kajuta::endSession();
        return code;
    } catch (const kajuta::RunFinished&) {
        kajuta::endSession();
        return 0;
    } catch (const kajuta::RuntimeError& error) {
        kajuta::endSession();
        std::cerr << "Runtime error " << error.code() << "\n" << error.detail() << "\n";
        return ExitRuntimeError;
    } catch (const std::bad_alloc&) {
        kajuta::endSession();
        std::cerr << "Runtime error " << kajuta::ErrorCode::HeapExhausted << "\nout of memory\n";
        return ExitRuntimeError;
    }
}

int play(int argc, char** argv) {
    kajuta::SessionOptions session;
    session.headless = false;
    if (!parseArguments(argc, argv, session)) {
        return ExitScriptRefused;
    }
    if (!enterTheGameDirectory()) {
        return ExitRuntimeError;
    }
    return runGame(session);
}

} // namespace

int main(int argc, char** argv) {
    const int code = play(argc, argv);
    kajuta_game_ended(code);
    return code;
}
