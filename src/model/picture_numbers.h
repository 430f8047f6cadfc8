#pragma once
// The numbers of the pictures of the picture bank: picture n (1..20) shows the tile of code
// n; the others show what play and the editor draw besides the tiles.

namespace kajuta {

constexpr int PictureCount = 24;

namespace Picture {
constexpr int Wall = 1;
constexpr int Teleport = 12;
constexpr int ExitClosed = 13;
constexpr int Player = 15;
constexpr int Blank = 21;
constexpr int Cursor = 22;
constexpr int PlayerOnTeleport = 23;
constexpr int ExitOpen = 24;
} // namespace Picture

} // namespace kajuta
