// The kajuta program in a web page. The page has mounted the browser's storage at
// /persist and put the default files at /defaults; it passes "--speed X", "--replay FILE"
// and "--lang pl|en" from the page's address and the language chosen on the page.
#include "controls/keyscript.h"
#include "editor/editor.h"
#include "game/menu.h"
#include "game/progress_keeping.h"
#include "platform/failure.h"
#include "platform/game_directory.h"
#include "platform/session.h"
#include "platform/translation.h"
#include "web_page_calls.h"

#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

EM_JS(void, kajuta_game_ended, (int code), {
    if (Module.onGameEnded) {
        Module.onGameEnded(code);
    }
});

// Tells the page which of its address parameters ("speed", "replay") the program refused.
EM_JS(void, kajuta_argument_refused, (const char* name), {
    if (Module.onArgumentRefused) {
        Module.onArgumentRefused(UTF8ToString(name));
    }
});

// Stores the files copied in on a first visit without waiting: the title need not wait for
// IndexedDB, and a visit cut short only copies them again the next time.
EM_JS(void, kajuta_store_default_files, (), { Module.kajutaStoreFiles(); });

namespace {

bool refuse(const char* parameter, const std::string& problem) {
    std::cerr << problem << "\n";
    kajuta_argument_refused(parameter);
    return false;
}

// "--speed X", "--replay FILE" and "--lang pl|en"; false when an argument is not understood.
bool parseArguments(int argc, char** argv, kajuta::SessionOptions& session) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        if (name == "--speed") {
            char* end = nullptr;
            const double speed = std::strtod(argv[i + 1], &end);
            if (end == argv[i + 1] || *end != '\0' || !(speed > 0 && speed <= 10000)) {
                return refuse("speed", "the speed must be a number above 0 and up to 10000");
            }
            session.speed = speed;
        } else if (name == "--lang") {
            const std::optional<kajuta::Language> language = kajuta::languageNamed(argv[i + 1]);
            std::string problem = "the language must be pl or en";
            if (!language || !kajuta::selectLanguage(*language, &problem)) {
                return refuse("lang", problem);
            }
        } else if (name == "--replay") {
            std::string problem;
            std::optional<std::vector<kajuta::ScriptKey>> keys =
                kajuta::readKeyScriptFile(argv[i + 1], problem);
            if (!keys) {
                return refuse("replay", problem);
            }
            session.script = std::move(*keys);
            session.hasScript = true;
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

constexpr const char* StorageRoot = "/persist";

bool enterTheGameDirectory() {
    kajuta::GameDirectorySearch search;
    search.workingDirectory = "/";
    search.xdgDataHome = StorageRoot;
    search.home = StorageRoot;
    search.defaultSources = {"/defaults"};
    std::string problem;
    if (!kajuta::enterGameDirectory(kajuta::chooseGameDirectory(search), problem)) {
        std::cerr << problem << "\n";
        return false;
    }
    kajuta_store_default_files();
    // The progress lives in the browser's storage beside the game's files.
    const std::string warning =
        kajuta::useProgressFile(kajuta::progressFilePath(StorageRoot, StorageRoot));
    if (!warning.empty()) {
        std::cerr << warning << "\n";
    }
    return true;
}

int play(int argc, char** argv) {
    kajuta::SessionOptions session;
    session.headless = false;
    if (!parseArguments(argc, argv, session)) {
        return kajuta::ExitScriptRefused;
    }
    if (!enterTheGameDirectory()) {
        return kajuta::ExitRuntimeError;
    }
    return kajuta::runInSession(
        session, [] { return kajuta::runProgram(kajuta::runEditor); }, [] {});
}

} // namespace

int main(int argc, char** argv) {
    offerPageCalls();
    const int code = play(argc, argv);
    kajuta_game_ended(code);
    return code;
}
