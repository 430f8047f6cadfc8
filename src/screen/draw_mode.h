#pragma once
// How a picture lands on the screen.

#include <cstdint>

namespace kajuta {

// By copying, or by exclusive-or with what the screen shows (the player figure and the
// editor cursor: drawn twice the same way at the same place, they are gone).
enum class DrawMode : std::uint8_t { Copy, Xor };

} // namespace kajuta
