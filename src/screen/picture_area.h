#pragma once
// Where the screen goes inside a window or a fullscreen display, and how it is scaled there.
//
// Contract: the 640 x 480 picture (and the 320 x 200 title, which fills the same area)
// keeps its 4:3 shape, centred, with black bars beside or above and below it. It is shown
// at a whole-number scale whenever one is at least 1 and fills at least 80 % of the
// largest 4:3 area that fits, so that pixels stay even; otherwise it takes that largest
// area (smaller than 640 x 480 when the output is).
//
// Scaling: at a whole-number scale every output pixel takes the nearest picture pixel.
// Otherwise the picture is scaled "sharp": first, along each axis, by the largest whole
// number that fits (nearest pixel), then smoothly (linear) to the final size, so that every
// picture pixel keeps an even width and only the pixels on its edges are blended.

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace kajuta {

struct PictureArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int wholeScale = 0; // the whole-number scale used, 0 when the scale is fractional
    bool operator==(const PictureArea&) const = default;
};

PictureArea pictureArea(int outputWidth, int outputHeight);

// Maps a point of the output (a window's pixels) to the 640 x 480 screen when the screen
// is shown in `area`; false when the point lies on the black bars.
bool outputToScreen(const PictureArea& area, int outputX, int outputY, int& screenX, int& screenY);

// The whole-number factor of the first, nearest-pixel stage of sharp scaling along one
// axis: the largest that fits `output` pixels, at least 1.
int sharpStageFactor(int picture, int output);

// One flag per picture row (up to 480 rows).
using PictureRows = std::bitset<480>;

// Output rows [begin, end), counted from the top of the area.
struct RowRun {
    int begin = 0;
    int end = 0;
};

// Scales a picture of a fixed size into a fixed area, row by row: it can redraw just the
// output rows that show the given picture rows.
class PictureScaler {
  public:
    PictureScaler() = default;
    PictureScaler(int width, int height, const PictureArea& area);

    bool fits(int width, int height, const PictureArea& area) const {
        return width == width_ && height == height_ && area == area_;
    }
    // Draws into `output` (rows `outputPitch` pixels apart) every output row that shows a
    // picture row marked in `rows`; appends the runs of output rows drawn to `drawn`.
    void draw(const std::uint32_t* picture, const PictureRows& rows, std::uint32_t* output,
              int outputPitch, std::vector<RowRun>& drawn);

  private:
    // Where one output pixel (or row) takes its colour from: picture pixel `first`, blended
    // with `second` by `weight` / 256.
    struct Sample {
        int first = 0;
        int second = 0;
        int weight = 0;
    };
    static std::vector<Sample> samples(int picture, int output, bool sharp);
    void scaleRow(const std::uint32_t* source, std::uint32_t* target) const;
    const std::uint32_t* scaledRow(const std::uint32_t* picture, int row, int keptRow);

    int width_ = 0;
    int height_ = 0;
    PictureArea area_;
    std::vector<Sample> columns_;
    bool nearestColumns_ = true; // no output column blends two picture columns
    std::vector<Sample> rows_;
    std::array<std::vector<std::uint32_t>, 2> rowCache_;
    std::array<int, 2> cachedRow_ = {-1, -1};
};

} // namespace kajuta
