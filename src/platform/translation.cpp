#include "platform/translation.h"

#include "platform/game_directory.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <libintl.h>
#include <sys/stat.h>

namespace kajuta {

namespace {

constexpr const char* Domain = "kajuta";
constexpr const char* EnglishCatalog = "en";
// gettext reads the language list (LANGUAGE) only under a messages locale other than "C";
// C.UTF-8 is built into the C library and needs nothing installed.
constexpr const char* MessagesLocales[] = {"C.UTF-8", "C.utf8"};

Language current = Language::Polish;
std::vector<std::string> misses;

bool holdsCatalog(const std::string& directory) {
    struct stat info {};
    const std::string file =
        directory + "/" + EnglishCatalog + "/LC_MESSAGES/" + std::string(Domain) + ".mo";
    return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool setMessagesLocale() {
    for (const char* locale : MessagesLocales) {
        if (std::setlocale(LC_MESSAGES, locale) != nullptr) {
            return true;
        }
    }
    return false;
}

void noteMiss(const char* polish) {
    if (std::find(misses.begin(), misses.end(), polish) == misses.end()) {
        misses.emplace_back(polish);
    }
}

bool selectEnglish(std::string* problem) {
    const std::vector<std::string> directories = catalogDirectories();
    const auto found = std::find_if(directories.begin(), directories.end(), holdsCatalog);
    if (found == directories.end()) {
        if (problem != nullptr) {
            *problem = "no English texts (en/LC_MESSAGES/kajuta.mo) in";
            for (const std::string& directory : directories) {
                *problem += " " + directory;
            }
        }
        return false;
    }
    if (!setMessagesLocale()) {
        if (problem != nullptr) {
            *problem = "the messages locale C.UTF-8 cannot be set";
        }
        return false;
    }
    // The catalog is chosen here, whatever the environment asked for.
    setenv("LANGUAGE", EnglishCatalog, 1);
    bindtextdomain(Domain, found->c_str());
    bind_textdomain_codeset(Domain, "UTF-8");
    current = Language::English;
    return true;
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
        return installed.front() == '/' ? std::vector<std::string>{installed}
                                        : std::vector<std::string>{};
    }
    return {installed.front() == '/' ? installed : program + "/../" + installed,
            program + "/locale"};
}

bool selectLanguage(Language language, std::string* problem) {
    misses.clear();
    if (language == Language::Polish) {
        current = Language::Polish;
        return true;
    }
    return selectEnglish(problem);
}

Language selectedLanguage() {
    return current;
}

const char* translate(const char* polish) {
    if (current == Language::Polish) {
        return polish;
    }
    const char* text = dgettext(Domain, polish);
    if (text == polish) {
        noteMiss(polish);
    }
    return text;
}

const char* translateInContext(const char* context, const char* polish) {
    if (current == Language::Polish) {
        return polish;
    }
    // A text in a context is kept in the catalog as the context, EOT and the text.
    const std::string key = std::string(context) + '\004' + polish;
    const char* text = dgettext(Domain, key.c_str());
    if (text == key.c_str()) {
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
    return std::string(pattern.substr(0, at)) + std::string(value) +
           std::string(pattern.substr(at + 2));
}

std::vector<std::string> untranslatedTexts() {
    return misses;
}

} // namespace kajuta
