/*
 * Stores distinct fixed-width states in numbered records and detects duplicates through 256
 * open-addressed hash tables, the shards. A state's hash gives its shard from the top byte, its
 * first slot from the low half and a four-bit tag from in between. States enter singly through
 * insert, or in bulk: FoundStates::add gathers them, then enterMoves looks them up by shard,
 * numbers the unknown ones by first move and writes those numbers into slots and targets. Fresh
 * entries point into the FoundStates buffers, which must stay unchanged until enterMoves returns.
 * pathTo later derives parents from the counts enterMoves left in the records.
 */
#include "solver/state_store.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace kajuta {

namespace {

constexpr std::size_t FirstShardSlots = 256;
// A shard grows by a quarter when it would be more than four fifths full: its slots stay
// between 64 and 80 % full, where doubling would leave them between 35 and 70 %.
constexpr std::size_t GrowthNumerator = 5;
constexpr std::size_t GrowthDenominator = 4;

// The slot where a state's search begins: the low half of its hash scaled to the slots.
std::size_t homeSlot(std::uint64_t hash, std::size_t slots) {
    // Multiplying and shifting gives a slot below `slots` for a table of any size, which growth by
    // a quarter needs: a low half of 0x80000000 with 320 slots gives 160.
    return static_cast<std::size_t>(((hash & 0xFFFFFFFF) * slots) >> 32);
}

std::size_t nextSlot(std::size_t slot, std::size_t slots) {
    return slot + 1 == slots ? 0 : slot + 1;
}
constexpr std::uint32_t MostMovesPerRun = 1u << 24; // a move and its shard fit one word
constexpr std::size_t MovesPerCountedRun = 4096;

std::uint32_t tagOf(std::uint64_t hash) {
    // Leaves the top 24 bits of the hash; callers mask off the lowest four, bits 40 to 43, which
    // neither the shard number nor the home slot uses directly.
    return static_cast<std::uint32_t>(hash >> 40);
}

} // namespace

// Eight bytes at a time, each word mixed in by a multiply and a rotation.
std::uint64_t hashState(const std::uint8_t* state, std::size_t width) {
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
    // Starting from the width makes the zero padding of the tail unambiguous between states of
    // different widths.
    std::uint64_t hash = width;
    std::size_t i = 0;
    for (; i + 8 <= width; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, state + i, 8);
        hash = std::rotl((hash ^ word) * Multiplier, 29);
    }
    std::uint64_t tail = 0;
    // Copies the last 0 to 7 bytes; the rest of the word stays zero, so the hash does not depend
    // on what follows the state in memory.
    std::memcpy(&tail, state + i, width - i);
    hash = (hash ^ tail) * Multiplier;
    // Folds the well-mixed upper half into the lower one, from which homeSlot picks the slot.
    return hash ^ (hash >> 32);
}

FoundStates::FoundStates(std::size_t width, unsigned parts)
    : width_(width), parts_(parts), found_(std::size_t{parts} * Shards),
      bytes_(std::size_t{parts} * Shards) {}

// Empties the inner lists but keeps them and their capacity, so the next run can fill them without
// allocating afresh.
void FoundStates::clear() {
    for (auto& list : found_) {
        list.clear();
    }
    for (auto& bytes : bytes_) {
        bytes.clear();
    }
}

void FoundStates::add(unsigned part, std::uint32_t move, const std::uint8_t* state) {
    const std::uint64_t hash = hashState(state, width_);
    // A part has its own 256 lists, so threads adding under different part numbers touch different
    // vectors and need no lock. Part 2 and shard 5 give list 517.
    const std::size_t list = std::size_t{part} * Shards + shardOf(hash);
    found_[list].push_back({hash, move});
    bytes_[list].insert(bytes_[list].end(), state, state + width_);
}

StateStore::StateStore(std::size_t width)
    : width_(width), recordWidth_(width + 1), shards_(FoundStates::Shards) {
    for (Shard& shard : shards_) {
        shard.slots.assign(FirstShardSlots, EmptySlot);
    }
}

bool StateStore::full(const Shard& shard) {
    // Counts the state about to be added. With 256 slots the test first holds at 204 states (205 *
    // 5 = 1025 > 1024), and growing to 320 slots leaves them about 64 % full. An empty slot
    // therefore remains, on which findSlot relies to end its search.
    return (std::size_t{shard.count} + 1) * 5 > shard.slots.size() * 4;
}

// Needs time linear in `index`: one pass over the earlier states adds up their counts, then each
// step back costs a binary search and a walk within one block. States entered by insert come first
// and have stored parents; later ones are traced through the counts.
std::vector<std::uint32_t> StateStore::pathTo(std::uint32_t index) const {
    // The first state found by each block's first state, block by block of this many.
    constexpr std::uint32_t Block = 4096;
    std::vector<std::uint32_t> firstFoundAt;
    // The first state that was not entered by insert is the first one that any expansion counted.
    auto found = static_cast<std::uint32_t>(insertedParents_.size());
    for (std::uint32_t s = 0; s < index; ++s) {
        if (s % Block == 0) {
            firstFoundAt.push_back(found);
        }
        found += foundBy(s);
    }
    std::vector<std::uint32_t> path{index};
    while (path.back() >= insertedParents_.size()) {
        const std::uint32_t child = path.back();
        // The last block whose first state found states before `child` holds its parent.
        const auto block = std::upper_bound(firstFoundAt.begin(), firstFoundAt.end(), child) -
                           firstFoundAt.begin() - 1;
        auto parent = static_cast<std::uint32_t>(block) * Block;
        std::uint32_t first = firstFoundAt[static_cast<std::size_t>(block)];
        // Walks to the state whose range of found states contains `child`. If state 0 found 1 to 3
        // and state 1 found 4 and 5, child 5 passes state 0 (1 + 3 <= 5) and stops at state 1 (4 +
        // 2 > 5).
        while (first + foundBy(parent) <= child) {
            first += foundBy(parent++);
        }
        path.push_back(parent);
    }
    // From here parents are stored by index; NoState marks the state the path starts from.
    while (insertedParents_[path.back()] != NoState) {
        path.push_back(insertedParents_[path.back()]);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Returns an index: `firstNew` plus the states found before `move`. With four moves per state,
// move 6 belongs to the second parent at key 2, so the first parent's whole count is added, then
// the second's finds with keys 0 and 1.
std::uint32_t StateStore::foundBefore(std::uint32_t firstParent, std::size_t movesPerState,
                                      std::uint32_t firstNew, std::uint32_t move) const {
    const auto parent = static_cast<std::uint32_t>(firstParent + move / movesPerState);
    std::uint32_t found = firstNew;
    for (std::uint32_t s = firstParent; s < parent; ++s) {
        found += foundBy(s);
    }
    // The check on `parent` covers a move just past the last expansion, where the parent may be a
    // state not yet entered and has no record to read.
    const std::uint32_t end = found + (parent < count_ ? foundBy(parent) : 0);
    // A parent's finds are numbered in the order of their keys, so the scan can stop at the first
    // key that is not smaller.
    while (found < end && key(found) < move % movesPerState) {
        ++found;
    }
    return found;
}

// The value must not be EmptySlot: that has the NewMark bit set as well and would be taken for a
// fresh entry.
const std::uint8_t* StateStore::bytesOf(const Shard& shard, std::uint32_t slotValue) const {
    if ((slotValue & NewMark) != 0) {
        return shard.fresh[slotValue & IndexBits].bytes;
    }
    return record(slotValue & IndexBits);
}

std::uint32_t StateStore::slotValue(bool fresh, std::uint64_t hash, std::uint32_t index) {
    // Bit 31 is the mark, bits 27 to 30 the tag and the rest the index: a fresh entry 5 with tag 3
    // gives 0x98000005. `index` must fit in 27 bits or it would spill into the tag.
    return (fresh ? NewMark : 0) | ((tagOf(hash) & TagBits) << TagShift) | index;
}

// Linear probing from the home slot. States are not removed from a shard, so the first empty slot
// proves the state absent. The tag only skips comparisons; equality is decided by the full bytes.
std::size_t StateStore::findSlot(const Shard& shard, std::uint64_t hash,
                                 const std::uint8_t* state) const {
    const std::size_t slots = shard.slots.size();
    const std::uint32_t tag = (tagOf(hash) & TagBits) << TagShift;
    std::size_t slot = homeSlot(hash, slots);
    for (std::uint32_t value = shard.slots[slot]; value != EmptySlot; value = shard.slots[slot]) {
        if ((value & (TagBits << TagShift)) == tag &&
            std::memcmp(bytesOf(shard, value), state, width_) == 0) {
            break;
        }
        slot = nextSlot(slot, slots);
    }
    return slot;
}

// Invalidates slot numbers found earlier, so callers grow before they search. The values move
// unchanged, and as they stand for distinct states no comparison is needed.
void StateStore::grow(Shard& shard) {
    std::vector<std::uint32_t> old(shard.slots.size() * GrowthNumerator / GrowthDenominator,
                                   EmptySlot);
    old.swap(shard.slots);
    const std::size_t slots = shard.slots.size();
    for (const std::uint32_t value : old) {
        if (value == EmptySlot) {
            continue;
        }
        // Fresh entries keep their hash, whereas for numbered states it has to be computed again
        // from the record.
        const std::uint64_t hash = (value & NewMark) != 0
                                       ? shard.fresh[value & IndexBits].hash
                                       : hashState(bytesOf(shard, value), width_);
        std::size_t slot = homeSlot(hash, slots);
        while (shard.slots[slot] != EmptySlot) {
            slot = nextSlot(slot, slots);
        }
        shard.slots[slot] = value;
    }
}

// Must run before threads write records, since it changes `blocks_`. Adding a block leaves the
// existing ones where they are, so pointers to records stay valid.
void StateStore::reserveRecords(std::uint32_t total) {
    const std::size_t perBlock = std::size_t{1} << BlockBits;
    while (blocks_.size() * perBlock < total) {
        blocks_.push_back(std::make_unique<std::uint8_t[]>(perBlock * recordWidth_));
    }
}

void StateStore::writeRecord(std::uint32_t index, const std::uint8_t* state, std::uint8_t key) {
    std::uint8_t* out = record(index);
    std::memcpy(out, state, width_);
    // Also sets the count in the upper four bits to zero, so `key` must be below 16 and the record
    // must be written before its state's expansion is counted.
    out[width_] = key;
}

// Fills freshBefore with each run's own count, shifted by one entry, then turns it into running
// totals. `threads` must be at least 1 for the clamp's bounds to be in order.
StateStore::MoveRuns StateStore::countFresh(std::uint32_t endMove, std::size_t movesPerState,
                                            WorkerPool& pool, unsigned threads) const {
    MoveRuns runs;
    const std::size_t count =
        std::clamp<std::size_t>(endMove / MovesPerCountedRun, 1, std::size_t{threads} * 8);
    // Whole expansions to each run: a state's count of states found is written by one thread.
    const std::size_t states = (endMove / movesPerState + count) / count;
    runs.length = states * movesPerState;
    runs.freshBefore.assign(count + 1, 0);
    pool.run(
        count,
        [&](std::size_t run) {
            const std::size_t end = std::min<std::size_t>(endMove, (run + 1) * runs.length);
            std::uint32_t fresh = 0;
            for (std::size_t move = run * runs.length; move < end; ++move) {
                fresh += freshAt_[move] != NoState;
            }
            runs.freshBefore[run + 1] = fresh;
        },
        threads);
    for (std::size_t run = 0; run < count; ++run) {
        runs.freshBefore[run + 1] += runs.freshBefore[run];
    }
    return runs;
}

// The moves made, and the new states they found: up to the first expansion that would begin
// with mostStates states or more.
std::pair<std::uint32_t, std::uint32_t> StateStore::movesAllowed(const MoveRuns& runs,
                                                                 std::size_t movesPerState,
                                                                 std::uint32_t endMove,
                                                                 std::uint32_t mostStates) const {
    const std::uint32_t all = runs.freshBefore.back();
    if (count_ + all < mostStates) {
        return {endMove, all};
    }
    // The first run after which the limit is reached; the expansion stopped begins there or
    // within a state's moves after it.
    std::size_t run = 0;
    // Ends within the array, because the last total was just shown to reach the limit.
    while (count_ + runs.freshBefore[run + 1] < mostStates) {
        ++run;
    }
    std::uint32_t fresh = runs.freshBefore[run];
    for (auto move = static_cast<std::uint32_t>(run * runs.length); move < endMove; ++move) {
        // Tested only where an expansion begins, so one under way is completed and may pass the
        // limit: with 10 states, a limit of 12 and three new states from the first expansion, the
        // second is refused at 13.
        if (move % movesPerState == 0 && count_ + fresh >= mostStates) {
            return {move, fresh};
        }
        fresh += freshAt_[move] != NoState;
    }
    return {endMove, fresh};
}

std::pair<std::uint32_t, bool> StateStore::insert(const std::uint8_t* state, std::uint32_t parent,
                                                  std::uint8_t key) {
    const std::uint64_t hash = hashState(state, width_);
    Shard& shard = shards_[FoundStates::shardOf(hash)];
    // Comes before the search even if the state proves to be known, as growing afterwards would
    // make the slot found useless.
    if (full(shard)) {
        grow(shard);
    }
    const std::size_t slot = findSlot(shard, hash, state);
    if (shard.slots[slot] != EmptySlot) {
        return {shard.slots[slot] & IndexBits, false};
    }
    shard.slots[slot] = slotValue(false, hash, count_);
    ++shard.count;
    reserveRecords(count_ + 1);
    writeRecord(count_, state, key);
    // Keeps the parent of state i at position i, which holds as long as no state has come in
    // through enterMoves.
    insertedParents_.push_back(parent);
    return {count_++, true};
}

// Looks up the states of one shard found by every part, in the order of their moves, and
// enters the new ones as fresh: targets get the index of a known state, or NewMark and the
// fresh entry.
// The lookups of a run wait mostly for memory: the slots of the states a few ahead, and the
// records their first slots hold, are asked for early.
void StateStore::prefetchAhead(const Shard& shard, const std::vector<FoundStates::Found>& states,
                               std::size_t i) const {
    // A state's slot is requested eight steps before it is read here to find the record, so that
    // read seldom waits. These are hints for the home slot alone and do not affect results.
    constexpr std::size_t SlotsAhead = 16;
    constexpr std::size_t RecordsAhead = 8;
    const std::size_t slots = shard.slots.size();
    if (i + SlotsAhead < states.size()) {
        __builtin_prefetch(&shard.slots[homeSlot(states[i + SlotsAhead].hash, slots)]);
    }
    if (i + RecordsAhead < states.size()) {
        const std::uint32_t value = shard.slots[homeSlot(states[i + RecordsAhead].hash, slots)];
        if (value != EmptySlot && (value & NewMark) == 0) {
            __builtin_prefetch(record(value & IndexBits));
        }
    }
}

void StateStore::enterShard(FoundStates& found, unsigned shardNumber,
                            std::vector<std::uint32_t>& targets) {
    Shard& shard = shards_[shardNumber];
    // The first occurrence met supplies the fresh entry's move, so for numbering by first move the
    // lists must be ascending, and the moves of a part must precede those of the next.
    for (unsigned part = 0; part < found.parts_; ++part) {
        const std::size_t list = std::size_t{part} * FoundStates::Shards + shardNumber;
        const std::vector<FoundStates::Found>& states = found.found_[list];
        const std::uint8_t* bytes = found.bytes_[list].data();
        for (std::size_t i = 0; i < states.size(); ++i, bytes += width_) {
            if (full(shard)) {
                grow(shard);
            }
            prefetchAhead(shard, states, i);
            const std::size_t slot = findSlot(shard, states[i].hash, bytes);
            if (shard.slots[slot] == EmptySlot) {
                shard.slots[slot] =
                    slotValue(true, states[i].hash, static_cast<std::uint32_t>(shard.fresh.size()));
                shard.fresh.push_back({states[i].move, states[i].hash, bytes});
                // Fresh states count towards the load at once, so the shard grows in time during
                // the run as well.
                ++shard.count;
            }
            const std::uint32_t value = shard.slots[slot];
            // Drops the tag, leaving either a final index or a marked fresh entry that enterMoves
            // resolves at its end.
            targets[states[i].move] = (value & NewMark) | (value & IndexBits);
        }
    }
}

// Works in phases that each read what the one before wrote, so they rely on pool.run returning
// after its work is done. Within a phase, threads are kept apart by shard or by run of whole
// expansions.
std::uint32_t StateStore::enterMoves(FoundStates& found, std::uint32_t firstParent,
                                     std::size_t movesPerState, std::uint32_t endMove,
                                     std::uint32_t mostStates, std::vector<std::uint32_t>& targets,
                                     WorkerPool& pool, unsigned threads) {
    if (targets.size() >= MostMovesPerRun) {
        throw std::logic_error("too many moves in one run of expansions");
    }
    pool.run(
        FoundStates::Shards,
        [&](std::size_t shard) { enterShard(found, static_cast<unsigned>(shard), targets); },
        threads);

    // Where each move found a state first: its shard and its entry there.
    freshAt_.assign(targets.size(), NoState);
    indexOfFresh_.resize(FoundStates::Shards);
    pool.run(
        FoundStates::Shards,
        [&](std::size_t s) {
            const std::vector<NewState>& fresh = shards_[s].fresh;
            for (std::uint32_t i = 0; i < fresh.size(); ++i) {
                // The shard takes the top 8 bits and the entry the lower 24. The limit on moves
                // keeps the entry below 0xFFFFFF, so even shard 255 cannot produce NoState.
                freshAt_[fresh[i].move] = static_cast<std::uint32_t>(s << 24) | i;
            }
            // Entries whose first move lies past the cut keep NoState, which the last phase uses
            // to tell them apart.
            indexOfFresh_[s].assign(fresh.size(), NoState);
        },
        threads);
    const MoveRuns runs = countFresh(endMove, movesPerState, pool, threads);
    const std::pair<std::uint32_t, std::uint32_t> allowed =
        movesAllowed(runs, movesPerState, endMove, mostStates);
    const std::uint32_t entered = allowed.first;
    const std::uint32_t numbered = allowed.second;
    reserveRecords(count_ + numbered);
    // The new states, numbered run by run in the order of their first moves.
    pool.run(
        runs.freshBefore.size() - 1,
        [&](std::size_t run) {
            // The totals give each run its first index without waiting for the others: with 100
            // states and totals 0, 7, 12, the second run starts at 107.
            std::uint32_t index = count_ + runs.freshBefore[run];
            const std::size_t end = std::min<std::size_t>(entered, (run + 1) * runs.length);
            for (std::size_t move = run * runs.length; move < end; ++move) {
                if (freshAt_[move] == NoState) {
                    continue;
                }
                const unsigned s = freshAt_[move] >> 24;
                const std::uint32_t i = freshAt_[move] & 0xFFFFFF;
                indexOfFresh_[s][i] = index;
                writeRecord(index++, shards_[s].fresh[i].bytes,
                            static_cast<std::uint8_t>(move % movesPerState));
                // Adds one to the parent's count in the upper four bits and leaves its key alone:
                // 0x13 becomes 0x23. The field holds at most 15. A parent's moves lie in one run,
                // so a single thread updates this byte.
                record(static_cast<std::uint32_t>(firstParent + move / movesPerState))[width_] +=
                    std::uint8_t{1} << 4;
            }
        },
        threads);
    count_ += numbered;

    pool.run(
        FoundStates::Shards,
        [&](std::size_t s) {
            Shard& shard = shards_[s];
            for (std::uint32_t i = 0; i < shard.fresh.size(); ++i) {
                const NewState& fresh = shard.fresh[i];
                if (indexOfFresh_[s][i] != NoState) {
                    // Searched for again because the shard may have grown since the entry was
                    // made. The record is already written, so slots converted earlier in this loop
                    // compare correctly.
                    const std::size_t slot = findSlot(shard, fresh.hash, fresh.bytes);
                    shard.slots[slot] = slotValue(false, fresh.hash, indexOfFresh_[s][i]);
                }
            }
            for (unsigned part = 0; part < found.parts_; ++part) {
                for (const FoundStates::Found& state :
                     found.found_[std::size_t{part} * FoundStates::Shards + s]) {
                    std::uint32_t& target = targets[state.move];
                    if ((target & NewMark) != 0) {
                        // Repeated finds of the same new state get the same index here; a state
                        // left out gives NoState.
                        target = indexOfFresh_[s][target & IndexBits];
                    }
                }
            }
            // Drops the pointers into `found`, which the caller may then clear. Slots of states
            // left out still refer to this list, hence the rule that a store takes nothing more
            // after a short run.
            shard.fresh.clear();
        },
        threads);
    return entered;
}

std::uint64_t StateStore::bytesUsed() const {
    // Counts whole blocks, used or not: the first state adds room for 65536 records. The parents
    // and the working lists of a run are not included.
    std::uint64_t bytes = blocks_.size() * (std::uint64_t{1} << BlockBits) * recordWidth_;
    for (const Shard& shard : shards_) {
        bytes += shard.slots.size() * sizeof(std::uint32_t);
    }
    return bytes;
}

} // namespace kajuta
