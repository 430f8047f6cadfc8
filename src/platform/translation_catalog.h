#pragma once
// The English catalog behind translate(): GNU gettext's on the desktop
// (translation_gettext.cpp), a table compiled into the program for the web build, whose C
// library reads no catalogs (web_translation.cpp). Only the translation code sees this.
//
// A text in a context is looked up as the context, EOT (\004) and the text, as gettext
// keeps it.

#include <cstddef>
#include <string>

namespace kajuta::detail {

// Makes the English catalog the one englishText reads; false, with why, when there is none.
bool openEnglishCatalog(std::string* problem);
// The English of `key`, or nullptr when the catalog lacks it.
const char* englishText(const char* key);

// The compiled-in table (kajuta_translation_table writes it from po/en.po's catalog), in
// the order of strcmp on the Polish texts.
struct CatalogText {
    const char* polish;
    const char* english;
};
extern const CatalogText EnglishTexts[];
extern const std::size_t EnglishTextCount;

} // namespace kajuta::detail
