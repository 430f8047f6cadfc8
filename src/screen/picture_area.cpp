#include "screen/picture_area.h"

#include <algorithm>
#include <cstring>

namespace kajuta {

namespace {

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

PictureArea centred(int outputWidth, int outputHeight, int width, int height, int wholeScale) {
    return PictureArea{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height,
                       wholeScale};
}

// a and b blended: b takes weight / 256 of each channel.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) {
        return a;
    }
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t redBlue = ((a & 0xff00ffu) * (256 - w) + (b & 0xff00ffu) * w) >> 8;
    const std::uint32_t green = ((a & 0x00ff00u) * (256 - w) + (b & 0x00ff00u) * w) >> 8;
    return 0xff000000u | (redBlue & 0xff00ffu) | (green & 0x00ff00u);
}

} // namespace

PictureArea pictureArea(int outputWidth, int outputHeight) {
    outputWidth = std::max(outputWidth, 4);
    outputHeight = std::max(outputHeight, 3);
    const int whole = std::min(outputWidth / PictureWidth, outputHeight / PictureHeight);
    // The largest 4:3 area: as wide as the output unless that is too tall.
    const int fitWidth = std::min(outputWidth, outputHeight * 4 / 3);
    const int fitHeight = fitWidth * 3 / 4;
    if (whole >= 1 && whole * PictureWidth * 5 >= fitWidth * 4) {
        return centred(outputWidth, outputHeight, whole * PictureWidth, whole * PictureHeight,
                       whole);
    }
    return centred(outputWidth, outputHeight, fitWidth, fitHeight, 0);
}

bool outputToScreen(const PictureArea& area, int outputX, int outputY, int& screenX, int& screenY) {
    if (area.width <= 0 || area.height <= 0 || outputX < area.x || outputY < area.y ||
        outputX >= area.x + area.width || outputY >= area.y + area.height) {
        return false;
    }
    screenX = (outputX - area.x) * PictureWidth / area.width;
    screenY = (outputY - area.y) * PictureHeight / area.height;
    return true;
}

int sharpStageFactor(int picture, int output) {
    return std::max(1, output / std::max(1, picture));
}

PictureScaler::PictureScaler(int width, int height, const PictureArea& area)
    : width_(width), height_(height), area_(area) {
    const bool sharp = area.wholeScale == 0;
    columns_ = samples(width, area.width, sharp);
    rows_ = samples(height, area.height, sharp);
    nearestColumns_ = std::all_of(columns_.begin(), columns_.end(),
                                  [](const Sample& sample) { return sample.weight == 0; });
    for (auto& cache : rowCache_) {
        cache.resize(static_cast<std::size_t>(std::max(0, area.width)));
    }
}

// Nearest: output pixel i takes picture pixel i * picture / output. Sharp: the picture is
// first enlarged `factor` times (nearest), and output pixel i's centre is then placed on
// that enlarged picture and takes the two enlarged pixels around it, linearly. When the
// output is exactly `factor` times the picture, that is nearest again.
std::vector<PictureScaler::Sample> PictureScaler::samples(int picture, int output, bool sharp) {
    std::vector<Sample> result(static_cast<std::size_t>(std::max(0, output)));
    if (picture <= 0) {
        return result;
    }
    const std::int64_t factor = sharpStageFactor(picture, output);
    const std::int64_t enlarged = picture * factor;
    for (int i = 0; i < output; ++i) {
        Sample& sample = result[static_cast<std::size_t>(i)];
        if (!sharp) {
            sample.first = sample.second = static_cast<int>(std::int64_t{i} * picture / output);
            continue;
        }
        // The centre in 1/256 of an enlarged pixel, less half a pixel.
        const std::int64_t centre =
            ((2 * i + 1) * enlarged * 256) / (2 * std::int64_t{output}) - 128;
        const std::int64_t clamped = std::clamp<std::int64_t>(centre, 0, (enlarged - 1) * 256);
        const std::int64_t left = clamped / 256;
        const std::int64_t right = std::min(left + 1, enlarged - 1);
        sample.first = static_cast<int>(left / factor);
        sample.second = static_cast<int>(right / factor);
        sample.weight = sample.first == sample.second ? 0 : static_cast<int>(clamped % 256);
    }
    return result;
}

void PictureScaler::scaleRow(const std::uint32_t* source, std::uint32_t* target) const {
    if (nearestColumns_) {
        for (std::size_t x = 0; x < columns_.size(); ++x) {
            target[x] = source[columns_[x].first];
        }
        return;
    }
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        const Sample& s = columns_[x];
        target[x] = blend(source[s.first], source[s.second], s.weight);
    }
}

// Picture row `row` scaled across, kept in one of two slots (the two rows that an output
// row blends), so that a run of output rows scales each picture row once; the slot that
// holds `keptRow` is not reused.
const std::uint32_t* PictureScaler::scaledRow(const std::uint32_t* picture, int row, int keptRow) {
    for (int i = 0; i < 2; ++i) {
        if (cachedRow_[i] == row) {
            return rowCache_[i].data();
        }
    }
    const int slot = cachedRow_[0] == keptRow ? 1 : 0;
    scaleRow(picture + static_cast<std::ptrdiff_t>(row) * width_, rowCache_[slot].data());
    cachedRow_[slot] = row;
    return rowCache_[slot].data();
}

void PictureScaler::draw(const std::uint32_t* picture, const PictureRows& rows,
                         std::uint32_t* output, int outputPitch, std::vector<RowRun>& drawn) {
    cachedRow_[0] = cachedRow_[1] = -1;
    const std::size_t rowBytes = static_cast<std::size_t>(area_.width) * sizeof(std::uint32_t);
    bool inRun = false;
    for (int y = 0; y < static_cast<int>(rows_.size()); ++y) {
        const Sample& s = rows_[static_cast<std::size_t>(y)];
        if (!rows.test(static_cast<std::size_t>(s.first)) &&
            !rows.test(static_cast<std::size_t>(s.second))) {
            inRun = false;
            continue;
        }
        std::uint32_t* target =
            output + static_cast<std::ptrdiff_t>(area_.y + y) * outputPitch + area_.x;
        const Sample* above = y > 0 ? &rows_[static_cast<std::size_t>(y - 1)] : nullptr;
        if (inRun && above->first == s.first && above->second == s.second &&
            above->weight == s.weight) {
            std::memcpy(target, target - outputPitch, rowBytes); // the same row again
        } else {
            const std::uint32_t* top = scaledRow(picture, s.first, -1);
            if (s.weight == 0) {
                std::memcpy(target, top, rowBytes);
            } else {
                const std::uint32_t* bottom = scaledRow(picture, s.second, s.first);
                for (int x = 0; x < area_.width; ++x) {
                    target[x] = blend(top[x], bottom[x], s.weight);
                }
            }
        }
        if (inRun) {
            drawn.back().end = y + 1;
        } else {
            drawn.push_back(RowRun{y, y + 1});
            inRun = true;
        }
    }
}

} // namespace kajuta
