// The game directory, whose picture bank every command that draws reads.
#include "kajuta_tool_common.h"

#include "files/pictures.h"
#include "platform/failure.h"

#include <iostream>
#include <unistd.h>

namespace kajuta::tool {

bool enterGameDirectory(const std::string& directory) {
    if (chdir(directory.c_str()) != 0) {
        std::cerr << directory << ": cannot enter the game directory\n";
        return false;
    }
    try {
        static_cast<void>(readPictureBank());
    } catch (const RuntimeError& error) {
        std::cerr << directory << ": " << error.detail() << "\n";
        return false;
    }
    return true;
}

} // namespace kajuta::tool
