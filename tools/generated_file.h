#pragma once
// Writing a file that the build makes: the text goes to NAME.new first and takes the name only
// when it is whole, so that a generator that fails never leaves a half-written file that make
// would take as up to date.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace kajuta::tool {

// Writes `text` to `path` whole, or says on stderr what could not be written and returns false.
inline bool writeGeneratedFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out.flush()) {
            std::cerr << temporary << ": cannot write\n";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << path << ": cannot write\n";
        return false;
    }
    return true;
}

} // namespace kajuta::tool
