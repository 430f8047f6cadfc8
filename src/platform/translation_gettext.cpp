// The English catalog of the desktop: GNU gettext's catalog "kajuta", found in
// catalogDirectories().
#include "platform/translation.h"
#include "platform/translation_catalog.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <libintl.h>
#include <sys/stat.h>

namespace kajuta::detail {

namespace {

constexpr const char* Domain = "kajuta";
constexpr const char* EnglishCatalog = "en";
// gettext reads the language list (LANGUAGE) only under a messages locale other than "C";
// C.UTF-8 is built into the C library and needs nothing installed.
constexpr const char* MessagesLocales[] = {"C.UTF-8", "C.utf8"};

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

} // namespace

bool openEnglishCatalog(std::string* problem) {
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
    return true;
}

const char* englishText(const char* key) {
    const char* text = dgettext(Domain, key);
    return text == key ? nullptr : text;
}

} // namespace kajuta::detail
