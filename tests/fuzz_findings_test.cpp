// The faults the fuzz targets found, each kept as a case of the normal suite.
#include "platform/keyscript.h"

#include <gtest/gtest.h>

namespace kajuta {
namespace {

// Relative times used to add up past the latest time that "@T" can write, so that a script
// was taken whose recorded form was refused.
TEST(FuzzFindingsTest, ScriptTimesStayWithinWhatARecordingCanWrite) {
    const struct {
        const char* script;
        bool taken;
    } cases[] = {
        {"+1000000000000\n+1000000000000 a", false},
        {"@1000000000000.999\n+0.001 a", false},
        {"@1000000000000.999 a", true},
        {"+999999999999\n+1 a", true},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = parseKeyScript(c.script);
        ASSERT_EQ(!parsed.error.has_value(), c.taken) << c.script;
        if (!c.taken) {
            EXPECT_EQ(parsed.error->line, 2) << c.script;
            EXPECT_NE(parsed.error->message.find("past the latest time"), std::string::npos);
            continue;
        }
        ASSERT_EQ(parsed.keys.size(), 1u);
        const ParsedScript again = parseKeyScript(keyScriptLine(parsed.keys[0]));
        ASSERT_FALSE(again.error.has_value()) << keyScriptLine(parsed.keys[0]);
        EXPECT_EQ(again.keys, parsed.keys) << c.script;
    }
}

} // namespace
} // namespace kajuta
