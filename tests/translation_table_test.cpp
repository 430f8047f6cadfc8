// The English table that the web build compiles in (kajuta_translation_table, from the
// catalog of po/en.po): each of its texts is gettext's English for the same key, in the
// order the web's lookup searches, and it leaves no text of po/en.po out.
#include "platform/translation.h"
#include "platform/translation_catalog.h"
#include "test_support.h"

#include <cstring>
#include <fstream>

namespace kajuta::test {
namespace {

std::size_t textsOfTheTranslation() {
    std::ifstream po(std::string(KAJUTA_SOURCE_DIR) + "/po/en.po");
    std::size_t texts = 0;
    for (std::string line; std::getline(po, line);) {
        texts += line.rfind("msgid ", 0) == 0 ? 1 : 0;
    }
    return texts - 1; // the header
}

TEST(TranslationTableTest, EveryTextIsGettextsEnglishAndNoneIsLeftOut) {
    ASSERT_TRUE(selectLanguage(Language::English));
    EXPECT_EQ(detail::EnglishTextCount, textsOfTheTranslation());
    for (std::size_t i = 0; i < detail::EnglishTextCount; ++i) {
        const detail::CatalogText& text = detail::EnglishTexts[i];
        const char* english = detail::englishText(text.polish);
        ASSERT_NE(english, nullptr) << text.polish;
        EXPECT_STREQ(english, text.english);
        if (i > 0) {
            EXPECT_LT(std::strcmp(detail::EnglishTexts[i - 1].polish, text.polish), 0)
                << text.polish << " is out of order";
        }
    }
    ASSERT_TRUE(selectLanguage(Language::Polish));
}

} // namespace
} // namespace kajuta::test
