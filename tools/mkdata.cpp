// Builds the game's binary data files from their text sources under data/.
#include "mkdata_commands.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Runs the command named by the first command-line word and makes its return value the exit
// status. The commands table ties each name to a function, and main passes on only the words after
// the name, so a command finds its own first argument at index 0.
struct Command {
    const char* name;
    int (*run)(const kajuta::mkdata::Arguments&);
};

const Command commands[] = {
    {"pictures", kajuta::mkdata::buildPictures},
    {"levels", kajuta::mkdata::buildLevelSet},
    {"title", kajuta::mkdata::buildTitlePictures},
};

} // namespace

bool kajuta::mkdata::readSourceText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return false;
    }
    std::stringstream contents;
    // An empty file inserts nothing and marks this stream failed, but the text still comes out
    // empty and the result is true.
    contents << in.rdbuf();
    text = contents.str();
    return true;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kajuta_mkdata pictures|levels|title ARGUMENTS...\n");
        return 2;
    }
    const kajuta::mkdata::Arguments arguments(argv + 2, argv + argc);
    for (const Command& command : commands) {
        if (std::strcmp(command.name, argv[1]) != 0) {
            continue;
        }
        // A name listed with a null function ends with status 2, like an unknown one.
        if (command.run == nullptr) {
            std::fprintf(stderr, "kajuta_mkdata: %s is not built yet\n", argv[1]);
            return 2;
        }
        return command.run(arguments);
    }
    std::fprintf(stderr, "kajuta_mkdata: unknown command %s\n", argv[1]);
    return 2;
}
