// The manual page is made from the manual (docs/playing.md) at build time: it names every
// option that --help lists, as the manual does, and groff formats it without a warning.
#include "test_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace kajuta::test {
namespace {

const fs::path ManualPage = fs::path(KAJUTA_BUILD_DIR) / "kajuta.6";
const fs::path Manual = fs::path(KAJUTA_SOURCE_DIR) / "docs/playing.md";

// The long options --help lists ("--data", "--no-gamepad", ...).
std::set<std::string> helpOptions() {
    const RunResult help = runShell(std::string("'") + KAJUTA_BINARY + "' --help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

// "--no-gamepad" as roff writes it in a page: "\-\-no\-gamepad".
std::string inRoff(const std::string& option) {
    std::string roff;
    for (char c : option) {
        roff += c == '-' ? std::string("\\-") : std::string(1, c);
    }
    return roff;
}

TEST(ManualPage, NamesEveryOptionOfTheHelpAsTheManualDoes) {
    const std::set<std::string> options = helpOptions();
    ASSERT_GE(options.size(), 10u) << "--help lists the options";
    const std::string manual = readText(Manual);
    const std::string page = readText(ManualPage);
    ASSERT_FALSE(page.empty()) << ManualPage;
    for (const std::string& option : options) {
        EXPECT_NE(manual.find("`" + option), std::string::npos) << option << " in " << Manual;
        EXPECT_NE(page.find(inRoff(option)), std::string::npos) << option << " in " << ManualPage;
    }
}

TEST(ManualPage, HoldsTheManualsSections) {
    const std::string page = readText(ManualPage);
    EXPECT_EQ(page.find(".TH KAJUTA 6 "), page.find(".TH")) << page.substr(0, 200);
    for (const char* section :
         {"NAME", "SYNOPSIS", "OPTIONS", "PLAYING", "SETTINGS FILE", "GAMEPAD", "FILES",
          "LEVEL EDITOR", "RUN-TIME ERRORS", "EXIT STATUS", "ENVIRONMENT"}) {
        EXPECT_NE(page.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << section;
    }
}

TEST(ManualPage, GroffFormatsItWithoutAWarning) {
    const RunResult run = runShell("groff -man -ww -z -Tutf8 '" + ManualPage.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
}

} // namespace
} // namespace kajuta::test
