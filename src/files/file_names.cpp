/*
 * Checks names as plain text before the file system sees them. fileExists tests each part of a
 * game path and only then asks pathExists, while the other functions judge a single name and touch
 * no file.
 */
#include "files/file_names.h"

#include "platform/files.h"

namespace kajuta {

namespace {

// The dot counts too, as in ".gra".
constexpr std::size_t ExtensionLength = 4;

constexpr unsigned char FirstPrintable = 32;
constexpr unsigned char Delete = 127;

bool safeComponent(std::string_view component) {
    return !component.empty() && component != "." && component != "..";
}

bool holdsControlCharacter(std::string_view text) {
    for (char c : text) {
        // Where char is signed, bytes from 128 up would be negative and pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < FirstPrintable || byte == Delete) {
            return true;
        }
    }
    return false;
}

} // namespace

bool fileExists(std::string_view path) {
    if (path.find('/') != std::string_view::npos || holdsControlCharacter(path)) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t separator = path.find('\\', start);
        // For the last component separator is npos, and substr cuts the huge length down to the
        // rest of the path. A path ending in a backslash yields an empty last component and is
        // refused.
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
    if (name.find_first_of("/\\") != std::string_view::npos || holdsControlCharacter(name)) {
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
    // ".gra" and "..gra" are safe as whole names, but their typed parts are empty and ".", so they
    // are refused here.
    return isSafeFileName(name) && !typed.empty() && typed != "." && typed != "..";
}

bool fitsTheMenu(std::string_view typed) {
    return typed.size() <= static_cast<std::size_t>(ReadableNameLength);
}

} // namespace kajuta
