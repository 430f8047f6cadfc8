#pragma once
// The states a search has found: each packed state with the key it was found by, numbered in
// the order found, and a visited set over them.
//
// The visited set is split into shards by the states' hashes. A run of expansions enters the
// states its moves led to all at once (enterMoves): each shard is looked up by one thread, and
// the new states are numbered in the order of the moves that first found them, so that the
// numbering is the same as entering the moves one by one, whatever the number of threads.
//
// States entered so are numbered in the order of the states they were found from, so a
// state's parent need not be stored: each state holds the number of states its expansion
// found, and the parents follow from those counts.

#include "solver/worker_pool.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kajuta {

constexpr std::uint32_t NoState = 0xFFFFFFFF;
// The bytes of a cache line: what threads that write at once keep apart.
constexpr std::size_t CacheLine = 64;

std::uint64_t hashState(const std::uint8_t* state, std::size_t width);

// The states that the moves of one run of expansions led to, gathered by each thread on its
// own (part t for thread t), each with the number of its move in the run.
class FoundStates {
  public:
    FoundStates(std::size_t width, unsigned parts);

    void clear();
    // A state found by move `move` of the run, by the thread of part `part`.
    void add(unsigned part, std::uint32_t move, const std::uint8_t* state);

  private:
    friend class StateStore;
    struct Found {
        std::uint64_t hash;
        std::uint32_t move;
    };
    static constexpr unsigned ShardBits = 8;
    static constexpr unsigned Shards = 1u << ShardBits;
    static unsigned shardOf(std::uint64_t hash) {
        return static_cast<unsigned>(hash >> (64 - ShardBits));
    }

    std::size_t width_;
    unsigned parts_;
    // [part][shard]: the states found, and their packed bytes one after the other.
    std::vector<std::vector<Found>> found_;
    std::vector<std::vector<std::uint8_t>> bytes_;
};

class StateStore {
  public:
    // The most states a store holds.
    static constexpr std::uint32_t MostStates = (1u << 27) - 1;

    explicit StateStore(std::size_t width);

    std::size_t width() const { return width_; }
    std::uint32_t size() const { return count_; }
    const std::uint8_t* state(std::uint32_t index) const { return record(index); }
    // The key (a position among the keys tried) that found the state.
    std::uint8_t key(std::uint32_t index) const { return record(index)[width_] & 0x0F; }
    // The states from the first one entered to `index`, each found from the one before it.
    std::vector<std::uint32_t> pathTo(std::uint32_t index) const;
    // The states entered by enterMoves before move `move` (of `movesPerState` keys each from
    // the states firstParent, firstParent + 1, ...) of the run whose first new state was
    // `firstNew`.
    std::uint32_t foundBefore(std::uint32_t firstParent, std::size_t movesPerState,
                              std::uint32_t firstNew, std::uint32_t move) const;

    // One state, found from `parent` by `key`: its index, and whether it is new. States are
    // entered either so, in any order, or all but the first by enterMoves.
    std::pair<std::uint32_t, bool> insert(const std::uint8_t* state, std::uint32_t parent,
                                          std::uint8_t key);

    // Enters the states found by a run of moves: those of `movesPerState` keys each from the
    // states firstParent, firstParent + 1, ... `targets` (one per move) receives the index of
    // the state each move led to, where the move found one; the other entries are left as
    // they are. New states are numbered in the order of their first move, up to move `endMove`
    // (not included), and only while an expansion begins with fewer than `mostStates`
    // states: states found only by later moves are left out, as if those moves had not been
    // made. Returns the number of moves entered. After a run entered short of its moves, the
    // store takes no more states. The work is shared out on up to `threads` of the pool's.
    std::uint32_t enterMoves(FoundStates& found, std::uint32_t firstParent,
                             std::size_t movesPerState, std::uint32_t endMove,
                             std::uint32_t mostStates, std::vector<std::uint32_t>& targets,
                             WorkerPool& pool, unsigned threads);

    // Bytes in use per state: the records and the visited set.
    std::uint64_t bytesUsed() const;

  private:
    // A slot holds a state's index (or, marked new, its entry in the shard's fresh list) and
    // four bits of its hash, which spare most comparisons with other states.
    static constexpr std::uint32_t EmptySlot = 0xFFFFFFFF;
    static constexpr std::uint32_t NewMark = 0x80000000;
    static constexpr unsigned TagShift = 27;
    static constexpr std::uint32_t TagBits = 0xF;
    static constexpr std::uint32_t IndexBits = (1u << TagShift) - 1;
    static constexpr unsigned BlockBits = 16; // states per block of records

    struct NewState {
        std::uint32_t move;
        std::uint64_t hash;
        const std::uint8_t* bytes;
    };
    // Each shard on cache lines of its own: threads that enter states into neighbouring
    // shards at once do not write to each other's lines.
    struct alignas(CacheLine) Shard {
        std::vector<std::uint32_t> slots;
        std::uint32_t count = 0;
        std::vector<NewState> fresh; // entered in this run, in the order of their moves
    };

    std::uint8_t* record(std::uint32_t index) const {
        return blocks_[index >> BlockBits].get() +
               static_cast<std::size_t>(index & ((1u << BlockBits) - 1)) * recordWidth_;
    }
    const std::uint8_t* bytesOf(const Shard& shard, std::uint32_t slotValue) const;
    static std::uint32_t slotValue(bool fresh, std::uint64_t hash, std::uint32_t index);
    // The moves of a run of expansions cut into runs of `length`, and the new states that
    // the moves before each of them found first.
    struct MoveRuns {
        std::size_t length = 0;
        std::vector<std::uint32_t> freshBefore;
    };
    MoveRuns countFresh(std::uint32_t endMove, std::size_t movesPerState, WorkerPool& pool,
                        unsigned threads) const;
    std::pair<std::uint32_t, std::uint32_t> movesAllowed(const MoveRuns& runs,
                                                         std::size_t movesPerState,
                                                         std::uint32_t endMove,
                                                         std::uint32_t mostStates) const;
    void writeRecord(std::uint32_t index, const std::uint8_t* state, std::uint8_t key);
    std::uint32_t foundBy(std::uint32_t index) const { return record(index)[width_] >> 4; }
    void reserveRecords(std::uint32_t total);
    static bool full(const Shard& shard);
    void grow(Shard& shard);
    // The slot of the state in the shard: where it is, or the empty slot where it would go.
    std::size_t findSlot(const Shard& shard, std::uint64_t hash, const std::uint8_t* state) const;
    void prefetchAhead(const Shard& shard, const std::vector<FoundStates::Found>& states,
                       std::size_t i) const;
    void enterShard(FoundStates& found, unsigned shard, std::vector<std::uint32_t>& targets);

    std::size_t width_;
    // The state, then a byte: the key that found it, and above it the number of states that
    // its expansion found.
    std::size_t recordWidth_;
    // The parents of the states entered by insert.
    std::vector<std::uint32_t> insertedParents_;
    std::uint32_t count_ = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::vector<Shard> shards_;
    // Of the run of expansions being entered: where each move found a state first (its shard
    // and its entry there), and each fresh entry's index.
    std::vector<std::uint32_t> freshAt_;
    std::vector<std::vector<std::uint32_t>> indexOfFresh_;
};

} // namespace kajuta
