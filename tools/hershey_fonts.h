#pragma once
// The two text fonts as the Hershey font files give them, read through libhersheyfont: what
// the font-table tool writes into the table that the screen layer compiles in.

#include "screen/stroke_font.h"

#include <optional>

namespace kajuta {

// Font 1 or 2 (any other number gives font 1); nothing when its file cannot be read.
std::optional<StrokeFont> readHersheyFont(int number);

} // namespace kajuta
