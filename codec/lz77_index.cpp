// codec/lz77_index.cpp — chaining a block's positions by prefix group.
#include "codec/lz77_index.h"

#include <algorithm>

namespace {

// Empties a grouping. A group's tail starts at its head slot, so a group's
// first position is written as its head without a branch.
void start_chain(PositionChain& chain, std::size_t capacity, std::size_t groups) {
    chain.next.resize(capacity + groups);
    chain.tail.resize(groups);
    for (std::size_t g = 0; g < groups; ++g) chain.tail[g] = static_cast<std::uint32_t>(capacity + g);
}

inline void link(PositionChain& chain, std::uint32_t group, std::uint32_t at) {
    std::uint32_t& end = chain.tail[group];
    chain.next[end] = at;
    end = at;
}

void end_chain(PositionChain& chain) {
    for (std::uint32_t end : chain.tail) chain.next[end] = kNoPosition;
}

// The group bits of a grouping of at most `most` bits for `capacity`
// positions: the fewest that give at least one group per position.
unsigned group_bits(std::size_t capacity, unsigned most) {
    unsigned bits = kFewestBits;
    while (bits < most && (std::size_t(1) << bits) < capacity) ++bits;
    return bits;
}

}  // namespace

void build_lz77_chains(Lz77Chains& chains, const unsigned char* base, std::size_t n,
                       std::size_t capacity, bool with_oct) {
    chains.base = base;
    chains.capacity = capacity;
    chains.has_oct = with_oct;
    const unsigned pair_bits = group_bits(capacity, kPairBits);
    const unsigned quad_bits = group_bits(capacity, kQuadBits);
    const unsigned oct_bits = group_bits(capacity, kOctBits);
    chains.shifts = {32 - pair_bits, 32 - quad_bits, 64 - oct_bits};
    start_chain(chains.by_byte, capacity, 256);
    start_chain(chains.by_pair, capacity, std::size_t(1) << pair_bits);
    start_chain(chains.by_quad, capacity, std::size_t(1) << quad_bits);
    if (with_oct) start_chain(chains.by_oct, capacity, std::size_t(1) << oct_bits);
    const GroupShifts shifts = chains.shifts;
    const std::size_t with_byte = std::min(capacity, n);
    const std::size_t with_pair = n >= 2 ? std::min(capacity, n - 1) : 0;
    const std::size_t with_quad = n >= 4 ? std::min(capacity, n - 3) : 0;
    const std::size_t with_eight = with_oct && n >= 8 ? std::min(capacity, n - 7) : 0;
    std::uint32_t p = 0;
    for (; p < with_eight; ++p) {
        link(chains.by_byte, byte_group(base + p), p);
        link(chains.by_pair, pair_group(base + p, shifts), p);
        link(chains.by_quad, quad_group(base + p, shifts), p);
        link(chains.by_oct, oct_group(base + p, shifts), p);
    }
    for (; p < with_quad; ++p) {
        link(chains.by_byte, byte_group(base + p), p);
        link(chains.by_pair, pair_group(base + p, shifts), p);
        link(chains.by_quad, quad_group(base + p, shifts), p);
    }
    for (; p < with_pair; ++p) {
        link(chains.by_byte, byte_group(base + p), p);
        link(chains.by_pair, pair_group(base + p, shifts), p);
    }
    for (; p < with_byte; ++p) link(chains.by_byte, byte_group(base + p), p);
    end_chain(chains.by_byte);
    end_chain(chains.by_pair);
    end_chain(chains.by_quad);
    if (with_oct) end_chain(chains.by_oct);
}
