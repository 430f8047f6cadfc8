/*
 * Keeps the selected language and turns Polish texts into what the player reads. In Polish a text
 * goes straight back to the caller; in English it is looked up in the catalog, and a text found
 * missing is noted and shown in Polish. The catalog has to be opened by selectLanguage before any
 * English lookup, which is why the selection changes last there.
 */
#include "platform/translation.h"

#include "platform/game_directory.h"
#include "platform/translation_catalog.h"

#include <algorithm>

namespace kajuta {

namespace {

Language current = Language::Polish;
std::vector<std::string> misses;

void noteMiss(const char* polish) {
    if (std::find(misses.begin(), misses.end(), polish) == misses.end()) {
        misses.emplace_back(polish);
    }
}

} // namespace

std::optional<Language> languageNamed(std::string_view name) {
    if (name == "pl") {
        return Language::Polish;
    }
    if (name == "en") {
        return Language::English;
    }
    return std::nullopt;
}

std::vector<std::string> catalogDirectories() {
    const std::string installed = KAJUTA_LOCALE_DIR;
    const std::string program = programDirectory();
    if (program.empty()) {
        // Without the program's directory a relative path has no base, so the list may be empty
        // and English then fails to open.
        return installed.front() == '/' ? std::vector<std::string>{installed}
                                        : std::vector<std::string>{};
    }
    // With program "/k/bin" and installed "share/locale" this gives "/k/bin/../share/locale", then
    // "/k/bin/locale"; the first that holds a catalog wins.
    return {installed.front() == '/' ? installed : program + "/../" + installed,
            program + "/locale"};
}

bool selectLanguage(Language language, std::string* problem) {
    misses.clear();
    if (language == Language::Polish) {
        current = Language::Polish;
        return true;
    }
    // A failure returns before `current` is touched, so the earlier language stays, though the
    // misses are already cleared.
    if (!detail::openEnglishCatalog(problem)) {
        return false;
    }
    current = Language::English;
    return true;
}

Language selectedLanguage() {
    return current;
}

const char* translate(const char* polish) {
    if (current == Language::Polish) {
        return polish;
    }
    const char* text = detail::englishText(polish);
    if (text == nullptr) {
        noteMiss(polish);
        return polish;
    }
    return text;
}

const char* translateInContext(const char* context, const char* polish) {
    if (current == Language::Polish) {
        return polish;
    }
    // A text in a context is kept in the catalog as the context, EOT and the text.
    const std::string key = std::string(context) + '\004' + polish;
    const char* text = detail::englishText(key.c_str());
    if (text == nullptr) {
        // The miss keeps its context, but the caller gets the bare text, so the context and EOT
        // never reach the screen.
        noteMiss(key.c_str());
        return polish;
    }
    return text;
}
std::string fillIn(std::string_view pattern, std::string_view value) {
    const std::size_t at = pattern.find("%s");
    if (at == std::string_view::npos) {
        return std::string(pattern);
    }
    // The value is not searched again: "Go %s" with "a%s" gives "Go a%s".
    return std::string(pattern.substr(0, at)) + std::string(value) +
           std::string(pattern.substr(at + 2));
}

std::vector<std::string> untranslatedTexts() {
    return misses;
}

} // namespace kajuta
