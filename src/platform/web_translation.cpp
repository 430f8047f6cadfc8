// The English catalog of the web build: the table compiled in from po/en.po.
#include "platform/translation_catalog.h"

#include <algorithm>
#include <cstring>

namespace kajuta::detail {

bool openEnglishCatalog(std::string* /*problem*/) {
    return true;
}

const char* englishText(const char* key) {
    const CatalogText* end = EnglishTexts + EnglishTextCount;
    const CatalogText* found =
        std::lower_bound(EnglishTexts, end, key, [](const CatalogText& text, const char* wanted) {
            return std::strcmp(text.polish, wanted) < 0;
        });
    return found != end && std::strcmp(found->polish, key) == 0 ? found->english : nullptr;
}

} // namespace kajuta::detail
