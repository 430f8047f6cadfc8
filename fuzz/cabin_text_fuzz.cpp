// The text form of level sets on any text: what the parser takes, formatted and parsed
// again, gives the same cabins, and formatting that again gives the same text; what it
// refuses gives no cabins and names a line.
#include "fuzz_support.h"
#include "model/cabin_text.h"

#include <string_view>

using namespace kajuta;
using namespace kajuta::fuzz;

namespace {

bool sameCabins(const std::vector<TextCabin>& a, const std::vector<TextCabin>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || !(a[i].grid == b[i].grid)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CabinTextResult parsed = parseCabinText(text);
    if (parsed.error) {
        check(parsed.cabins.empty(), "refused text gives no cabins");
        check(parsed.error->starts_with("line "), "a refusal names its line");
        return 0;
    }
    const std::string formatted = formatCabins(parsed.cabins);
    const CabinTextResult again = parseCabinText(formatted);
    check(!again.error, "formatted cabins parse");
    check(sameCabins(again.cabins, parsed.cabins), "parse(format(parse(x))) == parse(x)");
    check(formatCabins(again.cabins) == formatted, "formatting is stable");
    return 0;
}
