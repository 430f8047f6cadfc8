#pragma once
// The language of the texts the player reads.
//
// The game's texts are written in Polish, and Polish is what the player reads unless
// English is selected: the system's locale (LANG, LC_ALL, LANGUAGE) never picks the
// language. English texts come from the GNU gettext catalog "kajuta" (po/en.po, compiled
// to <catalogs>/en/LC_MESSAGES/kajuta.mo); a text the catalog lacks stays Polish.
//
// Contract:
// - selectLanguage(language) is the one switch, for the command line and the settings
//   file alike; call it before the first text is drawn. Polish always succeeds. English
//   looks for the catalog in catalogDirectories() and returns false, staying Polish, when
//   none holds it or the messages locale cannot be set; `problem` then says why.
// - translate(polish) returns the text to show: `polish` itself while Polish is selected,
//   the catalog's text in English, `polish` again when the catalog lacks it. The result
//   lives as long as the program.
// - translateInContext(context, polish): the same for a short text whose translation
//   depends on its use (gettext's msgctxt), e.g. the letter that answers "yes".
// - fillIn(pattern, value): the pattern with its first "%s" replaced by value (no other
//   directive is read; a value's own "%" stays as it is).
// - untranslatedTexts(): the texts asked for in English that the catalog lacked, each once
//   (a text in a context as the context, EOT and the text), since the last selectLanguage.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kajuta {

enum class Language { Polish, English };

// "pl" or "en"; nothing for any other name.
std::optional<Language> languageNamed(std::string_view name);

bool selectLanguage(Language language, std::string* problem = nullptr);
Language selectedLanguage();

// Where the English catalog may be, in order: the installed locale directory beside the
// program's bin/, then the build's locale directory beside the program.
std::vector<std::string> catalogDirectories();

const char* translate(const char* polish);
const char* translateInContext(const char* context, const char* polish);
std::string fillIn(std::string_view pattern, std::string_view value);

std::vector<std::string> untranslatedTexts();

} // namespace kajuta
