/*
 * Models the title mode's video memory, palette and palette registers, together with the current
 * video mode, as one static state that all the functions here share.
 */
#include "screen/vga256.h"

namespace kajuta {

namespace {

struct Colour256State {
    VideoMemory memory{};
    std::array<PaletteEntry, 256> palette{};
    int writeIndex = 0;
    int writeComponent = 0;
    VideoMode mode = VideoMode::Text;
};

Colour256State& state() {
    static Colour256State s;
    return s;
}

} // namespace

void setVideoMode(int mode) {
    if (mode == 0x13) {
        state().memory.fill(0);
        state().mode = VideoMode::Colour256;
        return;
    }
    // Every number but 0x13 ends here, and the video memory keeps its contents.
    state().mode = VideoMode::Text;
}

VideoMode currentVideoMode() {
    return state().mode;
}

void setCurrentVideoMode(VideoMode mode) {
    state().mode = mode;
}

VideoMemory& videoMemory() {
    return state().memory;
}

void writePaletteIndex(std::uint8_t index) {
    state().writeIndex = index;
    // Choosing an entry drops a half-written colour, so the next byte is red again.
    state().writeComponent = 0;
}

void writePaletteData(std::uint8_t value) {
    auto& s = state();
    s.palette[static_cast<std::size_t>(s.writeIndex)][static_cast<std::size_t>(s.writeComponent)] =
        static_cast<std::uint8_t>(value & 63);
    // After blue of entry 255 the index wraps to entry 0.
    if (++s.writeComponent == 3) {
        s.writeComponent = 0;
        s.writeIndex = (s.writeIndex + 1) & 255;
    }
}

PaletteEntry paletteEntry(int index) {
    return state().palette[static_cast<std::size_t>(index & 255)];
}

} // namespace kajuta
