// The key-script parser on any text: a script it takes, written out line by line as the
// recorder writes keys, parses back to the same keys; a script it refuses gives no keys and
// names one of its lines.
#include "controls/keyscript.h"
#include "fuzz_support.h"

#include <algorithm>
#include <string_view>

using namespace kajuta;
using namespace kajuta::fuzz;

namespace {

std::string recorded(const std::vector<ScriptKey>& keys) {
    std::string text;
    for (const ScriptKey& key : keys) {
        text += keyScriptLine(key) + "\n";
    }
    return text;
}

int lineCount(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScript parsed = parseKeyScript(text);
    if (parsed.error) {
        check(parsed.keys.empty(), "a refused script gives no keys");
        check(parsed.error->line >= 1 && parsed.error->line <= lineCount(text),
              "a refusal names a line of the script");
        check(!parsed.error->message.empty(), "a refusal says what is wrong");
        return 0;
    }
    check(std::is_sorted(
              parsed.keys.begin(), parsed.keys.end(),
              [](const ScriptKey& a, const ScriptKey& b) { return a.timeMicros < b.timeMicros; }) ||
              text.find('@') != std::string_view::npos,
          "without absolute times the keys come in time order");
    const std::string written = recorded(parsed.keys);
    const ParsedScript again = parseKeyScript(written);
    check(!again.error, "a recorded script is taken");
    check(again.keys == parsed.keys, "a recorded script gives the same keys");
    check(recorded(again.keys) == written, "recording is stable");
    return 0;
}
