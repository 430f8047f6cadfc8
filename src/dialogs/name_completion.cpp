/*
 * Builds the sorted list of names that a file-name prompt can complete to. Each file name passes
 * two filters: first its ending is compared with the extension, then the remaining stem is checked
 * for length, file-name rules and prefix. The survivors are sorted so that repeated Tabs go
 * through them in a stable order.
 */
#include "dialogs/name_completion.h"

#include "dialogs/prompt.h"
#include "files/file_names.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>

namespace kajuta {

namespace {

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// Two names that match apart from case are neither less nor greater, so plain byte order decides:
// "ALA" comes before "ala". Without that tie-break their order after std::sort would be
// unspecified.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const bool less = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return lower(x) < lower(y); });
    const bool greater = std::lexicographical_compare(
        b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) { return lower(x) < lower(y); });
    return less || (!greater && a < b);
}

} // namespace

std::vector<std::string> completionNames(const std::vector<std::string>& files,
                                         std::string_view extension, std::string_view prefix,
                                         std::size_t longest) {
    std::vector<std::string> names;
    for (const std::string& file : files) {
        // A file named just ".sav" has no stem and is dropped; the same test keeps the subtraction
        // below from wrapping under zero.
        if (file.size() <= extension.size() ||
            !equalIgnoringCase(std::string_view(file).substr(file.size() - extension.size()),
                               extension)) {
            continue;
        }
        std::string name = file.substr(0, file.size() - extension.size());
        // The limit applies to the stem: with longest 8, "abcdefgh.sav" passes although it has 12
        // characters.
        if (name.size() > longest || name.size() < prefix.size() || !isSafeFileName(name) ||
            !equalIgnoringCase(std::string_view(name).substr(0, prefix.size()), prefix)) {
            continue;
        }
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

std::vector<std::string> gameCompletionNames(std::string_view extension, std::string_view prefix,
                                             std::size_t longest) {
    return completionNames(listFiles("DANE"), extension, prefix, longest);
}

} // namespace kajuta
