/*
 * Loads and writes level sets through the game's file code, settles which directories the tool
 * works in, and cuts, enlarges and compares RGB screen images. Failures of loading and of cabin
 * lookup are explained on standard error and come back as an empty optional, so a caller has only
 * to pick its exit code. The image functions work on tightly packed rows of three bytes per pixel
 * and leave their inputs unchanged.
 */
#include "kajuta_tool_common.h"

#include "platform/failure.h"

#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace kajuta::tool {

namespace fs = std::filesystem;

std::optional<LevelSetFile> loadLevelSetFile(const std::string& hostFile) {
    LevelSetFile set;
    std::string detail;
    const LoadOutcome outcome = readLevelSetHostFile(hostFile, set.contents, detail);
    if (outcome != LoadOutcome::Loaded) {
        std::cerr << detail << "\n";
        return std::nullopt;
    }
    set.locked = lockedHeader(set.contents.header);
    return set;
}

LevelSet levelSetOf(const std::vector<CabinGrid>& grids, std::uint8_t reserved) {
    LevelSetContents contents;
    // The count is a single byte, so callers must pass at most 255 grids: 256 would be stored as
    // 0.
    contents.count = static_cast<std::uint8_t>(grids.size());
    contents.reserved = reserved;
    contents.grids = grids;
    LevelSet set;
    installLevelSet(contents, set);
    return set;
}

WriteResult writeGrids(const std::string& hostFile, const std::vector<CabinGrid>& grids,
                       std::uint8_t reserved, bool locked, const std::string& code,
                       FileReplacing replacing) {
    return writeLevelSetFile(levelSetOf(grids, reserved), hostFile, hostFile, locked, code,
                             replacing);
}

std::optional<CabinGrid> cabinOfSet(const LevelSetFile& set, int number) {
    if (number < 1 || number > set.contents.count) {
        std::cerr << "no cabin " << number << ": the set holds " << int{set.contents.count} << "\n";
        return std::nullopt;
    }
    return set.contents.grids[static_cast<std::size_t>(number - 1)];
}

std::string toolDirectory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

// An empty path stays empty, so that "not given" can still be told from the working directory.
std::string absolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::error_code error;
    const fs::path made = fs::absolute(path, error);
    return error ? path : made.string();
}

std::string gameDirectory(const std::string& given) {
    if (!given.empty()) {
        return absolutePath(given);
    }
    const fs::path besideTool = fs::path(toolDirectory()) / "game";
    std::error_code error;
    // The picture file decides, not the directory alone: a "game" directory without it is passed
    // over for the working directory. A directory given by the caller is not probed here.
    if (fs::exists(besideTool / "Rysunki.dat", error)) {
        return besideTool.string();
    }
    return absolutePath(".");
}

// The rectangle must lie inside the image, since rows are copied without a bounds check.
ScreenImage cropImage(const ScreenImage& image, int left, int top, int width, int height) {
    ScreenImage result;
    result.width = width;
    result.height = height;
    result.rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = top; y < top + height; ++y) {
        const std::uint8_t* row = image.rgb.data() + image.offsetOf(left, y);
        result.rgb.insert(result.rgb.end(), row, row + std::size_t{3} * width);
    }
    return result;
}

ScreenImage scaleImage(const ScreenImage& image, int factor) {
    if (factor <= 1) {
        return image;
    }
    ScreenImage result;
    result.width = image.width * factor;
    result.height = image.height * factor;
    result.rgb.reserve(static_cast<std::size_t>(result.width) * result.height * 3);
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            // Integer division repeats each source pixel: at factor 2, result columns 0 and 1 both
            // read source column 0, and columns 2 and 3 read column 1.
            const std::uint8_t* pixel = image.rgb.data() + image.offsetOf(x / factor, y / factor);
            result.rgb.insert(result.rgb.end(), pixel, pixel + 3);
        }
    }
    return result;
}

bool sameRegion(const ScreenImage& a, const ScreenImage& b, int x1, int y1, int x2, int y2) {
    if (a.width != b.width || a.height != b.height || x2 >= a.width || y2 >= a.height) {
        return false;
    }
    for (int y = y1; y <= y2; ++y) {
        const std::size_t from = a.offsetOf(x1, y);
        // The corners are inclusive but the range is half-open, hence x2 + 1: columns 2 to 4
        // compare 9 bytes. Equal widths let offsets worked out for `a` serve for `b`.
        const std::size_t to = a.offsetOf(x2 + 1, y);
        if (!std::equal(a.rgb.begin() + static_cast<std::ptrdiff_t>(from),
                        a.rgb.begin() + static_cast<std::ptrdiff_t>(to),
                        b.rgb.begin() + static_cast<std::ptrdiff_t>(from))) {
            return false;
        }
    }
    return true;
}

} // namespace kajuta::tool
