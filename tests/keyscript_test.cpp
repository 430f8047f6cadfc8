/*
 * Checks the parser of key scripts and the writer of recorded script lines. Tables pair a script
 * with the keys and times it must give, or with the line and message of its refusal, and the last
 * two tests feed the writer's lines back to the parser. Scripts state times in milliseconds while
 * keys hold microseconds, so "@1500" becomes 1500000. A refused script gives an error and no keys.
 */
#include "controls/keyscript.h"

#include <gtest/gtest.h>

namespace kajuta {
namespace {

// The cast keeps codes above 127 right where char is signed: code 200 arrives as -56 and becomes
// 200 again.
KeyPress plain(char c) {
    return KeyPress{static_cast<std::uint8_t>(c), 0};
}
KeyPress extended(std::uint8_t scan) {
    return KeyPress{0, scan};
}

struct GoodCase {
    const char* script;
    std::vector<ScriptKey> keys;
};

TEST(KeyScriptTest, LinesGiveTheirKeysAndTimes) {
    // "@" sets the time, "+" adds to the last one and a line with neither keeps it, so the keys of
    // "@10 a", "+5 b" and "c" come at 10, 15 and 15 ms. A raw code 0 joins the code after it into
    // an extended key, and stays a plain 0 when nothing follows.
    const GoodCase cases[] = {
        {"", {}},
        {"# only a comment\n\n", {}},
        {"Down Down Enter", {{0, extended(80)}, {0, extended(80)}, {0, plain(13)}}},
        {"@1500 Esc", {{1500000, plain(27)}}},
        {"@10 a\n+5 b\nc", {{10000, plain('a')}, {15000, plain('b')}, {15000, plain('c')}}},
        {"+2.5 F9 F12", {{2500, extended(67)}, {2500, extended(134)}}},
        {"\"a b\\\"\\\\\"",
         {{0, plain('a')}, {0, plain(' ')}, {0, plain('b')}, {0, plain('"')}, {0, plain('\\')}}},
        {"code:35 code:0 code:72 code:0", {{0, plain('#')}, {0, extended(72)}, {0, plain(0)}}},
        {"x # Esc is ignored here", {{0, plain('x')}}},
        {"Space Tab Backspace Home End PgUp PgDn Ins Del F1 F10 F11",
         {{0, plain(32)},
          {0, plain(9)},
          {0, plain(8)},
          {0, extended(71)},
          {0, extended(79)},
          {0, extended(73)},
          {0, extended(81)},
          {0, extended(82)},
          {0, extended(83)},
          {0, extended(59)},
          {0, extended(68)},
          {0, extended(133)}}},
    };
    for (const GoodCase& c : cases) {
        const ParsedScript parsed = parseKeyScript(c.script);
        // The message is evaluated only when the assertion fails, that is, when there is an error
        // to read.
        ASSERT_FALSE(parsed.error.has_value()) << c.script << ": " << parsed.error->message;
        EXPECT_EQ(parsed.keys, c.keys) << c.script;
    }
}

TEST(KeyScriptTest, BadScriptsAreRefusedWithTheirLine) {
    // Lines count from 1. A time takes at most three decimals and must begin its line, and "#"
    // inside a word is no comment, unlike in "x # Esc".
    const struct {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"Up\nDown\nJump", 3, "unknown key \"Jump\""},
        {"\"abc", 1, "unterminated string"},
        {"Up\n@x Down", 2, "bad time"},
        {"@1.2345 Up", 1, "bad time"},
        {"Up @5", 1, "must begin its line"},
        {"code:256", 1, "bad raw key"},
        {"a#b", 1, "unknown key"},
        {"\"\\n\"", 1, "unknown escape"},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = parseKeyScript(c.script);
        ASSERT_TRUE(parsed.error.has_value()) << c.script;
        EXPECT_EQ(parsed.error->line, c.line) << c.script;
        EXPECT_NE(parsed.error->message.find(c.message), std::string::npos)
            << parsed.error->message;
        EXPECT_TRUE(parsed.keys.empty());
    }
}

TEST(KeyScriptTest, RecordedLinesParseBackToTheSameKeys) {
    std::vector<ScriptKey> keys;
    std::uint64_t time = 0;
    for (int code = 1; code < 256; ++code) {
        // Steps of 1.234 ms make the recorded times use all three decimals.
        time += 1234;
        keys.push_back({time, plain(static_cast<char>(code))});
    }
    // The final 0 gives the same key as plain(0). It stands last, where no later code could pair
    // with it.
    for (int scan : {59, 72, 80, 66, 134, 200, 0}) {
        time += 500;
        keys.push_back({time, extended(static_cast<std::uint8_t>(scan))});
    }
    std::string text;
    for (const ScriptKey& key : keys) {
        text += keyScriptLine(key) + "\n";
    }
    const ParsedScript parsed = parseKeyScript(text);
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->message;
    EXPECT_EQ(parsed.keys, keys);
}

// Relative times used to add up past the latest time that "@T" can write, so that a script
// was taken whose recorded form was refused (found by the keyscript fuzz target).
TEST(KeyScriptTest, TimesStayWithinWhatARecordingCanWrite) {
    // The latest time is 86400000.999 ms: adding 0.001 to it is refused, while 86399999 + 1 =
    // 86400000 is taken.
    const struct {
        const char* script;
        bool taken;
    } cases[] = {
        {"+86400000\n+86400000 a", false},
        {"@86400000.999\n+0.001 a", false},
        {"@86400000.999 a", true},
        {"+86399999\n+1 a", true},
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
