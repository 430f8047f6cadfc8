#include "files/file_names.h"

#include "platform/files.h"

namespace kajuta {

namespace {

constexpr std::size_t ExtensionLength = 4;

bool safeComponent(std::string_view component) {
    return !component.empty() && component != "." && component != "..";
}

} // namespace

bool fileExists(std::string_view path) {
    if (path.find('/') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t separator = path.find('\\', start);
        const std::string_view component = path.substr(start, separator - start);
        if (!safeComponent(component)) {
            return false;
        }
        if (separator == std::string_view::npos) {
            break;
        }
        start = separator + 1;
    }
    return pathExists(path);
}

bool isSafeFileName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return false;
    }
    return name != "." && name != "..";
}

std::string withoutExtension(std::string_view name) {
    if (name.size() < ExtensionLength) {
        return std::string(name);
    }
    return std::string(name.substr(0, name.size() - ExtensionLength));
}

bool usableFileName(std::string_view name) {
    const std::string typed = withoutExtension(name);
    return isSafeFileName(name) && typed != "." && typed != "..";
}

} // namespace kajuta
