#pragma once
// The packed form of a search's states: only the cells that can change, then the player's
// cell and the vials collected.

#include "model/cabin.h"
#include "play/play_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kajuta {

// Tiles that nothing in play ever changes: they cannot be pushed, nothing is pushed onto
// them, and blasts spare them.
inline bool fixedTile(TileCode tile) {
    return tile == Wall || tile == Teleport || tile == Exit || tile == Source ||
           (tile >= AttractorRight && tile <= AttractorDown);
}

// Packs a state into few bytes: only the cells that can change, then the player's cell and
// the vials collected. The cells are packed whole (four bits each when the cabin uses at most
// 16 values there), or, where that is shorter, as a bit per cell that holds a tile and the
// tiles in order: nothing in play adds a tile, so there are never more than at the set-up.
class StateCodec {
  public:
    explicit StateCodec(const CabinGrid& setUp) : setUp_(setUp) {
        codeOf_.fill(NoCode);
        cellAt_.fill(NoCell);
        addValue(Empty);
        for (int i = 0; i < GridBytes; ++i) {
            const TileCode tile = setUp.bytes[static_cast<std::size_t>(i)];
            if (!fixedTile(tile)) {
                cellAt_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(cells_.size());
                cells_.push_back(static_cast<std::uint16_t>(i));
                addValue(tile);
            }
        }
        nibbles_ = values_.size() <= 16;
        gridBytes_ = nibbles_ ? (cells_.size() + 1) / 2 : cells_.size();
        for (const std::uint16_t cell : cells_) {
            tiles_ += setUp.bytes[cell] != Empty;
        }
        bitmapBytes_ = (cells_.size() + 7) / 8;
        const std::size_t sparseBytes = bitmapBytes_ + (nibbles_ ? (tiles_ + 1) / 2 : tiles_);
        sparse_ = sparseBytes < gridBytes_;
        if (sparse_) {
            gridBytes_ = sparseBytes;
            blank_ = setUp;
            for (const std::uint16_t cell : cells_) {
                blank_.bytes[cell] = Empty;
            }
        }
    }

    std::size_t stateBytes() const { return gridBytes_ + 3; }

    void encode(const CabinGrid& grid, const PlayState& play, std::uint8_t* out) const {
        std::fill(out, out + gridBytes_, 0);
        if (sparse_) {
            encodeSparse(grid, out);
            putPlayer(play, out);
            return;
        }
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            putCode(i, grid.bytes[cells_[i]], out);
        }
        putPlayer(play, out);
    }

    // As encode, from the packed state `fromPacked` of the grid `from`: only the cells in
    // which `grid` differs are packed again. A play changes few cells.
    void encodeChanges(const CabinGrid& from, const std::uint8_t* fromPacked, const CabinGrid& grid,
                       const PlayState& play, std::uint8_t* out) const {
        if (sparse_) {
            encode(grid, play, out);
            return;
        }
        std::copy(fromPacked, fromPacked + gridBytes_, out);
        constexpr std::size_t Word = sizeof(std::uint64_t);
        constexpr std::size_t WholeWords = GridBytes / Word;
        for (std::size_t word = 0; word < WholeWords; ++word) {
            std::uint64_t before;
            std::uint64_t after;
            std::memcpy(&before, from.bytes.data() + word * Word, Word);
            std::memcpy(&after, grid.bytes.data() + word * Word, Word);
            if (before != after) {
                repackChanged(from, grid, word * Word, (word + 1) * Word, out);
            }
        }
        repackChanged(from, grid, WholeWords * Word, GridBytes, out);
        putPlayer(play, out);
    }

    // Puts a state into the play grid, the player's cell and the vials collected of `play`.
    void decode(const std::uint8_t* in, PlayState& play) const {
        CabinGrid& grid = play.playGrid.cells;
        if (sparse_) {
            decodeSparse(in, grid);
            putPlayerInto(in, play);
            return;
        }
        grid = setUp_;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const std::uint8_t code =
                nibbles_ ? static_cast<std::uint8_t>((in[i / 2] >> ((i % 2) * 4)) & 0x0F) : in[i];
            grid.bytes[cells_[i]] = values_[code];
        }
        putPlayerInto(in, play);
    }

  private:
    static constexpr std::uint8_t NoCode = 0xFF;
    static constexpr std::uint16_t NoCell = 0xFFFF;

    void putCode(std::size_t cell, TileCode tile, std::uint8_t* out) const {
        const std::uint8_t code = codeOf_[tile];
        if (code == NoCode) {
            throw std::logic_error("a tile value appeared that the cabin did not hold");
        }
        if (nibbles_) {
            out[cell / 2] = static_cast<std::uint8_t>(out[cell / 2] | (code << ((cell % 2) * 4)));
        } else {
            out[cell] = code;
        }
    }

    // Packs the tile of grid byte `offset` over what the packed state held there.
    void repack(std::size_t offset, TileCode tile, std::uint8_t* out) const {
        const std::uint16_t cell = cellAt_[offset];
        if (cell == NoCell) {
            throw std::logic_error("a tile that nothing in play changes was changed");
        }
        if (nibbles_) {
            const int shift = (cell % 2) * 4;
            out[cell / 2] = static_cast<std::uint8_t>(out[cell / 2] & ~(0x0F << shift));
        }
        putCode(cell, tile, out);
    }

    void repackChanged(const CabinGrid& from, const CabinGrid& grid, std::size_t begin,
                       std::size_t end, std::uint8_t* out) const {
        for (std::size_t offset = begin; offset < end; ++offset) {
            if (from.bytes[offset] != grid.bytes[offset]) {
                repack(offset, grid.bytes[offset], out);
            }
        }
    }

    // The bits of the cells that hold a tile, then the tiles' codes in the order of the cells.
    void encodeSparse(const CabinGrid& grid, std::uint8_t* out) const {
        std::size_t tile = 0;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const TileCode value = grid.bytes[cells_[i]];
            if (value == Empty) {
                continue;
            }
            if (tile == tiles_) {
                throw std::logic_error("more tiles than the cabin held at its set-up");
            }
            out[i / 8] = static_cast<std::uint8_t>(out[i / 8] | (1 << (i % 8)));
            putCode(bitmapBytes_ * (nibbles_ ? 2 : 1) + tile++, value, out);
        }
    }

    void decodeSparse(const std::uint8_t* in, CabinGrid& grid) const {
        grid = blank_;
        std::size_t tile = bitmapBytes_ * (nibbles_ ? 2 : 1);
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if ((in[i / 8] >> (i % 8) & 1) == 0) {
                continue;
            }
            const std::uint8_t code =
                nibbles_ ? static_cast<std::uint8_t>((in[tile / 2] >> ((tile % 2) * 4)) & 0x0F)
                         : in[tile];
            grid.bytes[cells_[i]] = values_[code];
            ++tile;
        }
    }

    void putPlayerInto(const std::uint8_t* in, PlayState& play) const {
        play.playerX = in[gridBytes_];
        play.playerY = in[gridBytes_ + 1];
        play.vialsCollected = in[gridBytes_ + 2];
    }

    void putPlayer(const PlayState& play, std::uint8_t* out) const {
        out[gridBytes_] = play.playerX;
        out[gridBytes_ + 1] = play.playerY;
        out[gridBytes_ + 2] = play.vialsCollected;
    }

    void addValue(TileCode tile) {
        if (codeOf_[tile] != NoCode) {
            return;
        }
        codeOf_[tile] = static_cast<std::uint8_t>(values_.size());
        values_.push_back(tile);
    }

    CabinGrid setUp_;
    std::vector<std::uint16_t> cells_;
    std::array<std::uint16_t, GridBytes> cellAt_{}; // grid byte -> index in cells_
    std::array<std::uint8_t, 256> codeOf_{};
    std::vector<TileCode> values_;
    bool nibbles_ = true;
    std::size_t gridBytes_ = 0;
    bool sparse_ = false;
    std::size_t tiles_ = 0; // cells that can change and hold a tile at the set-up
    std::size_t bitmapBytes_ = 0;
    CabinGrid blank_; // the set-up with every cell that can change Empty
};

} // namespace kajuta
