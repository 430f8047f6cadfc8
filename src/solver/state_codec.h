#pragma once
// The packed form of a search's states: only the cells that can change, then the player's
// cell and the vials collected.

#include "model/cabin.h"
#include "play/moves.h"
#include "play/play_state.h"

#include <algorithm>
#include <array>
#include <bit>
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
// Shortest of all, where few pieces move among many cells: the cells of the pieces of each
// kind in rising order (or "gone"), a bit for each tile that cannot be pushed (it stays or is
// gone), and the player's cell and the vials collected, all in as few bits as they need.
class StateCodec {
  public:
    // The set-up of the search, with the vials already collected there.
    StateCodec(const CabinGrid& setUp, int vialsCollected) : setUp_(setUp) {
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
        }
        blank_ = setUp;
        for (const std::uint16_t cell : cells_) {
            blank_.bytes[cell] = Empty;
        }
        planPieces(setUp, vialsCollected);
        pieces_ = (pieceBits_ + 7) / 8 < gridBytes_ + 3;
        stateBytes_ = pieces_ ? (pieceBits_ + 7) / 8 : gridBytes_ + 3;
    }

    std::size_t stateBytes() const { return stateBytes_; }

    void encode(const CabinGrid& grid, const PlayState& play, std::uint8_t* out) const {
        if (pieces_) {
            encodePieces(grid, play, out);
            return;
        }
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
        if (sparse_ || pieces_) {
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
        if (pieces_) {
            decodePieces(in, play);
            return;
        }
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

    // A piece's place: its position in cells_, or cells_.size() when it is gone.
    struct PieceKind {
        TileCode tile;
        std::size_t first; // its first slot among all kinds' slots
        std::size_t count;
    };

    static int bitsFor(std::size_t largest) { return static_cast<int>(std::bit_width(largest)); }

    void planPieces(const CabinGrid& setUp, int vialsCollected) {
        std::array<std::size_t, 256> pieces{};
        int vials = vialsCollected;
        for (const std::uint16_t cell : cells_) {
            const TileCode tile = setUp.bytes[cell];
            vials += tile == Vial;
            if (tile == Empty) {
                continue;
            }
            if (pushable(tile)) {
                ++pieces[tile];
            } else {
                stayingAt_.push_back(cell);
            }
        }
        for (int tile = 0; tile < 256; ++tile) {
            if (pieces[static_cast<std::size_t>(tile)] != 0) {
                kinds_.push_back(
                    {static_cast<TileCode>(tile), slots_, pieces[static_cast<std::size_t>(tile)]});
                slots_ += pieces[static_cast<std::size_t>(tile)];
            }
        }
        kindOf_.fill(NoCode);
        for (std::size_t k = 0; k < kinds_.size(); ++k) {
            kindOf_[kinds_[k].tile] = static_cast<std::uint8_t>(k);
        }
        mostVials_ = vials;
        placeBits_ = bitsFor(cells_.size());
        vialBits_ = bitsFor(static_cast<std::size_t>(vials));
        pieceBits_ = slots_ * static_cast<std::size_t>(placeBits_) + stayingAt_.size() +
                     ColumnBits + RowBits + static_cast<std::size_t>(vialBits_);
    }

    static void putBits(std::uint8_t* out, std::size_t at, std::uint32_t value) {
        for (std::uint32_t rest = value << (at % 8); rest != 0; rest >>= 8) {
            out[at / 8] = static_cast<std::uint8_t>(out[at / 8] | (rest & 0xFF));
            at += 8;
        }
    }

    static std::uint32_t getBits(const std::uint8_t* in, std::size_t& at, int bits) {
        std::uint32_t value = 0;
        for (int b = 0; b < bits; ++b, ++at) {
            value |= static_cast<std::uint32_t>(in[at / 8] >> (at % 8) & 1) << b;
        }
        return value;
    }

    // The tile at grid byte `offset`, a cell that can change and is not Empty: its piece's
    // place, or its bit.
    void putTile(std::size_t offset, TileCode tile, std::array<std::size_t, 16>& placed,
                 std::uint8_t* out) const {
        const std::uint16_t cell = cellAt_[offset];
        const std::uint8_t kind = kindOf_[tile];
        if (cell == NoCell) {
            throw std::logic_error("a tile that nothing in play changes was changed");
        }
        if (kind != NoCode) {
            if (placed[kind] == kinds_[kind].count) {
                throw std::logic_error("more pieces than the cabin held at its set-up");
            }
            putBits(out,
                    (kinds_[kind].first + placed[kind]++) * static_cast<std::size_t>(placeBits_),
                    cell);
            return;
        }
        const auto staying = std::lower_bound(stayingAt_.begin(), stayingAt_.end(), offset);
        if (staying == stayingAt_.end() || *staying != offset || setUp_.bytes[offset] != tile) {
            throw std::logic_error("a tile appeared that cannot be pushed there");
        }
        putBits(out,
                slots_ * static_cast<std::size_t>(placeBits_) +
                    static_cast<std::size_t>(staying - stayingAt_.begin()),
                1);
    }

    // Only the cells that differ from the blank grid hold a tile: whole words of the grid
    // that are the same are passed over.
    void encodePieces(const CabinGrid& grid, const PlayState& play, std::uint8_t* out) const {
        std::fill(out, out + stateBytes_, 0);
        std::array<std::size_t, 16> placed{};
        constexpr std::size_t Word = sizeof(std::uint64_t);
        for (std::size_t begin = 0; begin < GridBytes; begin += Word) {
            const std::size_t end = std::min<std::size_t>(begin + Word, GridBytes);
            if (end - begin == Word) {
                std::uint64_t now;
                std::uint64_t blank;
                std::memcpy(&now, grid.bytes.data() + begin, Word);
                std::memcpy(&blank, blank_.bytes.data() + begin, Word);
                if (now == blank) {
                    continue;
                }
            }
            for (std::size_t offset = begin; offset < end; ++offset) {
                if (grid.bytes[offset] != blank_.bytes[offset]) {
                    putTile(offset, grid.bytes[offset], placed, out);
                }
            }
        }
        for (const PieceKind& kind : kinds_) {
            for (std::size_t p = placed[kindOf_[kind.tile]]; p < kind.count; ++p) {
                putBits(out, (kind.first + p) * static_cast<std::size_t>(placeBits_),
                        static_cast<std::uint32_t>(cells_.size()));
            }
        }
        if (play.playerX >= 1 << ColumnBits || play.playerY >= 1 << RowBits ||
            play.vialsCollected > mostVials_) {
            throw std::logic_error("a player's cell or vials that the state cannot hold");
        }
        const std::size_t at = slots_ * static_cast<std::size_t>(placeBits_) + stayingAt_.size();
        putBits(out, at,
                static_cast<std::uint32_t>(play.playerX | play.playerY << ColumnBits |
                                           play.vialsCollected << (ColumnBits + RowBits)));
    }

    void decodePieces(const std::uint8_t* in, PlayState& play) const {
        CabinGrid& grid = play.playGrid.cells;
        grid = blank_;
        std::size_t at = 0;
        for (const PieceKind& kind : kinds_) {
            for (std::size_t p = 0; p < kind.count; ++p) {
                const std::uint32_t place = getBits(in, at, placeBits_);
                if (place < cells_.size()) {
                    grid.bytes[cells_[place]] = kind.tile;
                }
            }
        }
        for (const std::uint16_t cell : stayingAt_) {
            if (getBits(in, at, 1) != 0) {
                grid.bytes[cell] = setUp_.bytes[cell];
            }
        }
        play.playerX = static_cast<std::uint8_t>(getBits(in, at, ColumnBits));
        play.playerY = static_cast<std::uint8_t>(getBits(in, at, RowBits));
        play.vialsCollected =
            static_cast<decltype(play.vialsCollected)>(getBits(in, at, vialBits_));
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
    std::size_t stateBytes_ = 0;

    // The pieces' layout.
    static constexpr int ColumnBits = 5;
    static constexpr int RowBits = 4;
    bool pieces_ = false;
    std::vector<PieceKind> kinds_;
    std::array<std::uint8_t, 256> kindOf_{};
    std::size_t slots_ = 0;
    std::vector<std::uint16_t> stayingAt_; // the grid bytes of the tiles that cannot be pushed
    int placeBits_ = 0;
    int vialBits_ = 0;
    int mostVials_ = 0;
    std::size_t pieceBits_ = 0;
};

} // namespace kajuta
