#pragma once
// Where each key leads from each expanded state of a search, packed: most moves lead back to
// the state they start from (a step into a wall, a shot that hits nothing) or end play, and
// those take two bits; only the moves to other states keep the state's number.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace kajuta {

class MoveTable {
  public:
    static constexpr std::uint32_t Solved = 0xFFFFFFFF; // a move that solves the cabin
    static constexpr std::uint32_t Ended = 0xFFFFFFFE;  // a move that ends play unsolved

    MoveTable() = default;
    explicit MoveTable(std::size_t keys) : keys_(keys), codeBytes_((keys + 3) / 4) {}

    std::size_t keys() const { return keys_; }
    std::uint64_t states() const { return states_; }

    // The moves of the next `states` states, keys() each, in order.
    void append(const std::uint32_t* targets, std::uint64_t states) {
        for (std::uint64_t s = 0; s < states; ++s, ++states_, targets += keys_) {
            if (states_ % BlockStates == 0) {
                blockFirst_.push_back(static_cast<std::uint32_t>(targets_.size()));
            }
            before_.push_back(static_cast<std::uint8_t>(targets_.size() - blockFirst_.back()));
            for (std::size_t byte = 0; byte < codeBytes_; ++byte) {
                std::uint8_t codes = 0;
                for (std::size_t key = byte * 4; key < keys_ && key < byte * 4 + 4; ++key) {
                    const Code code = codeOf(targets[key], states_);
                    codes = static_cast<std::uint8_t>(codes | code << (2 * (key % 4)));
                    if (code == Other) {
                        targets_.push_back(targets[key]);
                    }
                }
                codes_.push_back(codes);
            }
        }
    }

    std::uint32_t move(std::uint64_t state, std::size_t key) const {
        switch (codeAt(state, key)) {
        case Same:
            return static_cast<std::uint32_t>(state);
        case EndsPlay:
            return Ended;
        case Solves:
            return Solved;
        case Other:
            break;
        }
        std::size_t at = blockFirst_[state / BlockStates] + before_[state];
        for (std::size_t earlier = 0; earlier < key; ++earlier) {
            at += codeAt(state, earlier) == Other ? 1 : 0;
        }
        return targets_[at];
    }

    bool operator==(const MoveTable&) const = default;

  private:
    enum Code : std::uint8_t { Other = 0, Same = 1, EndsPlay = 2, Solves = 3 };
    // The states whose first target is counted in blockFirst_; within a block, before_ counts
    // (at most 15 states of at most 9 keys: below 256).
    static constexpr std::uint64_t BlockStates = 16;

    static Code codeOf(std::uint32_t target, std::uint64_t state) {
        if (target == Solved) {
            return Solves;
        }
        if (target == Ended) {
            return EndsPlay;
        }
        return target == state ? Same : Other;
    }

    Code codeAt(std::uint64_t state, std::size_t key) const {
        const std::uint8_t codes = codes_[state * codeBytes_ + key / 4];
        return static_cast<Code>(codes >> (2 * (key % 4)) & 3);
    }

    std::size_t keys_ = 0;
    std::size_t codeBytes_ = 0;
    std::uint64_t states_ = 0;
    std::deque<std::uint8_t> codes_;        // two bits a key, a state's keys in whole bytes
    std::deque<std::uint8_t> before_;       // the other-state moves of its block before it
    std::vector<std::uint32_t> blockFirst_; // each block's first other-state move
    std::deque<std::uint32_t> targets_;     // the other-state moves, in order
};

} // namespace kajuta
