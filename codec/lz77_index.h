// codec/lz77_index.h — position chains for the fast LZ77 match search. The
// positions of one block of input (plus the window reaching back before it)
// are grouped by their first byte and by a hash of their first 2 and 4 bytes,
// and, for inputs with long runs of short matches, of their first 8 bytes. Each group is a chain in
// ascending position order. Positions leaving the search window are dropped
// from the heads of their groups, so a walk starts at the farthest-back
// candidate and stops at the first position not yet searched from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;
// log2 of the most groups of each hashed grouping. A block with fewer
// positions gets about as many groups as positions (at least 2^kFewestBits),
// since making a chain costs one step per group.
constexpr unsigned kPairBits = 12;
constexpr unsigned kQuadBits = 13;
constexpr unsigned kOctBits = 13;
constexpr unsigned kFewestBits = 4;

// One grouping: next[p] is the following position of p's group (kNoPosition
// at the end of a group); next[capacity + g] is the head of group g.
struct PositionChain {
    std::vector<std::uint32_t> next;
    std::vector<std::uint32_t> tail;  // scratch space while building
};

// How far a hash is shifted down to give a group number of `bits` bits.
struct GroupShifts {
    unsigned pair = 32 - kPairBits;
    unsigned quad = 32 - kQuadBits;
    unsigned oct = 64 - kOctBits;
};

struct Lz77Chains {
    const unsigned char* base = nullptr;  // positions are relative to this
    std::size_t capacity = 0;             // the block's positions: 0 to capacity - 1
    bool has_oct = false;                 // whether by_oct is built and kept
    GroupShifts shifts;                   // the groupings' sizes for this block
    PositionChain by_byte, by_pair, by_quad, by_oct;
};

inline std::uint32_t byte_group(const unsigned char* at) { return at[0]; }

// Multiplicative hashes of the bytes read as one native-endian number, their
// top bits taken (any fixed mapping will do).
inline std::uint32_t pair_group(const unsigned char* at, const GroupShifts& shifts) {
    std::uint16_t key;
    std::memcpy(&key, at, 2);
    return (std::uint32_t(key) * 0x9E3779B1u) >> shifts.pair;
}

inline std::uint32_t quad_group(const unsigned char* at, const GroupShifts& shifts) {
    std::uint32_t key;
    std::memcpy(&key, at, 4);
    return (key * 0x9E3779B1u) >> shifts.quad;
}

inline std::uint32_t oct_group(const unsigned char* at, const GroupShifts& shifts) {
    std::uint64_t key;
    std::memcpy(&key, at, 8);
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15u) >> shifts.oct);
}

// Chains the positions 0 to capacity - 1 from `base`, of an input that has
// `n` bytes from `base` on; a position is only put in a grouping whose
// prefix fits in the input. The 8-byte grouping is built only when `with_oct`.
void build_lz77_chains(Lz77Chains& chains, const unsigned char* base, std::size_t n,
                       std::size_t capacity, bool with_oct);

template <bool WithOct>
void drop_lz77_positions_from(Lz77Chains& chains, std::size_t from, std::size_t to) {
    const std::size_t heads = chains.capacity;
    const GroupShifts shifts = chains.shifts;
    std::uint32_t* byte_next = chains.by_byte.next.data();
    std::uint32_t* pair_next = chains.by_pair.next.data();
    std::uint32_t* quad_next = chains.by_quad.next.data();
    std::uint32_t* oct_next = chains.by_oct.next.data();
    for (std::size_t p = from; p < to; ++p) {
        const unsigned char* at = chains.base + p;
        byte_next[heads + byte_group(at)] = byte_next[p];
        pair_next[heads + pair_group(at, shifts)] = pair_next[p];
        quad_next[heads + quad_group(at, shifts)] = quad_next[p];
        if constexpr (WithOct) oct_next[heads + oct_group(at, shifts)] = oct_next[p];
    }
}

// Removes positions [from, to) from the heads of their groups; they must be
// the oldest positions still chained, in order, and have 8 bytes of input
// behind them.
inline void drop_lz77_positions(Lz77Chains& chains, std::size_t from, std::size_t to) {
    if (chains.has_oct)
        drop_lz77_positions_from<true>(chains, from, to);
    else
        drop_lz77_positions_from<false>(chains, from, to);
}

// Oldest chained position of the group of `at` (a pointer into the block),
// or kNoPosition.
inline std::uint32_t byte_head(const Lz77Chains& chains, const unsigned char* at) {
    return chains.by_byte.next[chains.capacity + byte_group(at)];
}
inline std::uint32_t pair_head(const Lz77Chains& chains, const unsigned char* at) {
    return chains.by_pair.next[chains.capacity + pair_group(at, chains.shifts)];
}
inline std::uint32_t quad_head(const Lz77Chains& chains, const unsigned char* at) {
    return chains.by_quad.next[chains.capacity + quad_group(at, chains.shifts)];
}
inline std::uint32_t oct_head(const Lz77Chains& chains, const unsigned char* at) {
    return chains.by_oct.next[chains.capacity + oct_group(at, chains.shifts)];
}
