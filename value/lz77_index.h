// value/lz77_index.h — position lists for the fast LZ77 match search: the
// positions of a stretch of input grouped by a hash of their first 1, 2 or 3
// bytes, ascending within each group, with a per-group cursor that skips the
// positions that have left the search window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct PrefixIndex {
    unsigned width = 1;                 // bytes of prefix hashed per position
    unsigned bits = 8;                  // log2 of the group count
    std::size_t base = 0;               // positions are stored relative to this
    std::vector<std::uint32_t> start;   // group -> first slot in `positions`; one extra end entry
    std::vector<std::uint32_t> cursor;  // group -> first slot still inside the window
    std::vector<std::uint32_t> positions;
};

// Group number of the prefix starting at `at`.
inline std::uint32_t prefix_group(const PrefixIndex& index, const unsigned char* at) {
    std::uint32_t key = at[0];
    if (index.width > 1) key = key << 8 | at[1];
    if (index.width > 2) key = key << 8 | at[2];
    if (index.bits >= 8 * index.width) return key;
    return (key * 0x9E3779B1u) >> (32 - index.bits);
}

// Indexes every position s in [base, end) whose prefix fits in the n-byte input,
// with 2^bits groups.
void build_prefix_index(PrefixIndex& index, const unsigned char* data, std::size_t n,
                        std::size_t base, std::size_t end, unsigned width, unsigned bits);

// Slot range [first, last) of the group of the prefix at `pos`, with `first`
// moved past (and the cursor advanced past) every position below `low`.
// Calls must come with non-decreasing `low`.
struct SlotRange {
    std::uint32_t first;
    std::uint32_t last;
};
SlotRange window_slots(PrefixIndex& index, const unsigned char* data, std::size_t pos,
                       std::size_t low);
