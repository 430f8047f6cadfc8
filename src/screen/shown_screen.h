#pragma once
// The screen as a back end shows it: the screen of the current mode as ARGB pixels, kept up
// to date row by row, so that a back end converts, scales and sends only what changed.
//
// Contract:
// - refresh() brings the ARGB picture up to the screen of the current mode and returns the
//   rows whose pixels differ from the last refresh: every row after a change of mode, a
//   change of the title's palette, or forget(); none when nothing visible changed.
// - In the 640 x 480 mode (and the text mode, which shows the last graphics screen) only the
//   rows that drawing marked are compared (takeWrittenRows, graphics.h); the 320 x 200
//   title mode, whose memory the title writes directly, compares its 200 rows (64,000 bytes).

#include "screen/picture_area.h"
#include "screen/vga256.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kajuta {

class ShownScreen {
  public:
    const PictureRows& refresh();
    void forget() { valid_ = false; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint32_t* pixels() const { return argb_.data(); }

  private:
    void refreshGraphics();
    void refreshTitle();
    void startOver(int width, int height, bool title);
    void convertRow(int row); // of the 640 x 480 screen

    bool valid_ = false;
    bool title_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> shown_; // the mode's pixel bytes as last converted
    std::array<PaletteEntry, 256> palette_{};
    std::array<std::uint32_t, 256> colours_{};
    std::vector<std::uint32_t> argb_;
    PictureRows changed_;
};

} // namespace kajuta
