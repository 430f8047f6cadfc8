// show, export and import: level sets in the text form that data/levels/ is kept in.
#include "kajuta_tool_commands.h"
#include "kajuta_tool_common.h"

#include "model/cabin_text.h"

#include <filesystem>
#include <iostream>
#include <sstream>

namespace kajuta::tool {

namespace {

// The text form of a level set is read up to this size: far more than 255 cabins with
// comments take.
constexpr std::size_t LargestCabinTextBytes = std::size_t{64} * 1024 * 1024;

// Looks at the name itself without following a link, so a link to a missing target still counts as
// present. If the status cannot be read the answer is false. Only the --force hint depends on it.
bool fileNamed(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Zero selects the whole set. A single cabin keeps its number in the set as its title, so cabin 7
// alone is still "7". A number outside the set gives an empty list, which is why showCommand
// checks it beforehand.
std::vector<TextCabin> textCabins(const LevelSetFile& set, int onlyNumber) {
    std::vector<TextCabin> cabins;
    for (int i = 1; i <= set.contents.count; ++i) {
        if (onlyNumber == 0 || onlyNumber == i) {
            cabins.push_back(
                {std::to_string(i), set.contents.grids[static_cast<std::size_t>(i - 1)]});
        }
    }
    return cabins;
}

std::string describeSet(const std::string& file, const LevelSetFile& set) {
    std::ostringstream out;
    out << "# " << file << ": " << int{set.contents.count}
        << (set.contents.count == 1 ? " cabin" : " cabins") << ", "
        << (set.locked ? "locked (the edit code is not shown)" : "open") << ", reserved byte "
        << int{set.contents.reserved} << "\n";
    return out.str();
}

} // namespace

int showCommand(const std::string& file, int number) {
    const std::optional<LevelSetFile> set = loadLevelSetFile(file);
    if (!set) {
        return ExitUsage;
    }
    // Zero stands for all cabins and skips the check. For other numbers the lookup serves only to
    // stop before anything is printed.
    if (number != 0 && !cabinOfSet(*set, number)) {
        return ExitUsage;
    }
    std::cout << describeSet(file, *set) << "\n" << formatCabins(textCabins(*set, number));
    return ExitOk;
}

int exportCommand(const std::string& file) {
    const std::optional<LevelSetFile> set = loadLevelSetFile(file);
    if (!set) {
        return ExitUsage;
    }
    // Without the describing line that showCommand prints, standard output holds the cabin text
    // alone and can be redirected to a file for importCommand.
    std::cout << formatCabins(textCabins(*set, 0));
    return ExitOk;
}

int importCommand(const std::string& textFile, const std::string& file, bool lock,
                  const std::string& code, bool force) {
    if (lock && code.size() > EditCodeMaximum) {
        std::cerr << "an edit code has at most " << EditCodeMaximum << " characters\n";
        return ExitUsage;
    }
    bool tooLarge = false;
    std::string reason;
    const std::optional<Bytes> text =
        readHostStream(textFile, LargestCabinTextBytes, tooLarge, reason);
    // No text means the read failed and gives its reason; text with tooLarge set means the size
    // limit was passed. Both stop before parsing.
    if (!text || tooLarge) {
        std::cerr << textFile << ": "
                  << (text ? "larger than the text of 255 cabins can be" : "cannot read: " + reason)
                  << "\n";
        return ExitUsage;
    }
    const CabinTextResult parsed =
        parseCabinText(std::string(reinterpret_cast<const char*>(text->data()), text->size()));
    if (parsed.error) {
        std::cerr << textFile << ": " << *parsed.error << "\n";
        return ExitUsage;
    }
    if (parsed.cabins.empty() || parsed.cabins.size() > 255) {
        std::cerr << textFile << ": a level set holds 1 to 255 cabins, this text has "
                  << parsed.cabins.size() << "\n";
        return ExitUsage;
    }
    // Only the grids go on, and the titles are dropped. Numbers follow the order of the text: a
    // cabin titled "7" that stands first becomes cabin 1.
    std::vector<CabinGrid> grids;
    for (const TextCabin& cabin : parsed.cabins) {
        grids.push_back(cabin.grid);
    }
    const WriteResult written = writeGrids(file, grids, 0, lock, code,
                                           force ? FileReplacing::Allowed : FileReplacing::Refused);
    if (!written.written()) {
        // The hint appears only when the name is taken and --force was not given; otherwise the
        // detail stands alone.
        std::cerr << written.detail
                  << (fileNamed(file) && !force ? "; give --force to replace it" : "") << "\n";
        return ExitUsage;
    }
    std::cout << file << ": " << grids.size() << (grids.size() == 1 ? " cabin" : " cabins")
              << (lock ? ", locked" : ", open") << "\n";
    return ExitOk;
}

} // namespace kajuta::tool
