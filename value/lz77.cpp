// value/lz77.cpp — the fast LZ77 compressor. It yields exactly the tokens of
// the exhaustive search (longest match, farthest back among equal lengths)
// using grouped position lists instead of trying every window position:
// - copies of 3 or more bytes: the positions sharing a hash of the 3-byte
//   prefix are walked from the farthest back, keeping only strictly longer
//   matches, and the walk stops once the copy limit is reached;
// - when no 3-byte match exists, every window position that matches 2 (or 1)
//   bytes gives the same length, so the farthest-back such position wins: it
//   is the first exact match in the 2-byte (or 1-byte) group.
// The input is processed in blocks so the lists stay a bounded size; each
// block's lists also cover the window reaching back before it.
#include "value/lz77.h"

#include <algorithm>
#include <bit>

#include "value/lz77_index.h"
#include "value/lz77_tokens.h"

namespace {

constexpr std::size_t kBlock = std::size_t(1) << 20;

struct Match {
    std::size_t length;
    std::size_t from;
};

struct MatchSearch {
    const unsigned char* data;
    std::size_t n;
    PrefixIndex one, two, three;
};

unsigned group_bits_for(std::size_t count, unsigned width, unsigned most) {
    const unsigned wanted = static_cast<unsigned>(std::bit_width(count));
    return std::clamp(wanted, 8u, std::min(most, 8 * width));
}

void index_block(MatchSearch& search, std::size_t base, std::size_t end) {
    const std::size_t count = end - base;
    build_prefix_index(search.one, search.data, search.n, base, end, 1, 8);
    build_prefix_index(search.two, search.data, search.n, base, end, 2,
                       group_bits_for(count, 2, 16));
    build_prefix_index(search.three, search.data, search.n, base, end, 3,
                       group_bits_for(count, 3, 18));
}

std::size_t absolute(const PrefixIndex& index, std::uint32_t slot) {
    return index.base + index.positions[slot];
}

// Longest match of 3 or more bytes, farthest back among equal lengths;
// length 0 when there is none.
Match longest_match(MatchSearch& search, std::size_t pos, std::size_t low, std::size_t limit) {
    const unsigned char* data = search.data;
    Match best{0, 0};
    const SlotRange slots = window_slots(search.three, data, pos, low);
    for (std::uint32_t slot = slots.first; slot < slots.last; ++slot) {
        const std::size_t from = absolute(search.three, slot);
        if (from >= pos) break;
        if (data[from + best.length] != data[pos + best.length]) continue;
        const std::size_t length = lz77_match_length(data, from, pos, limit);
        if (length > best.length) {
            best = {length, from};
            if (length == limit) break;
        }
    }
    return best.length >= 3 ? best : Match{0, 0};
}

// Farthest-back window position whose first `index.width` bytes equal those
// at `pos`; length 0 when there is none.
Match farthest_prefix(PrefixIndex& index, const unsigned char* data, std::size_t pos,
                      std::size_t low) {
    const SlotRange slots = window_slots(index, data, pos, low);
    for (std::uint32_t slot = slots.first; slot < slots.last; ++slot) {
        const std::size_t from = absolute(index, slot);
        if (from >= pos) break;
        if (lz77_match_length(data, from, pos, index.width) == index.width)
            return {index.width, from};
    }
    return {0, 0};
}

Match find_match(MatchSearch& search, std::size_t pos) {
    const std::size_t limit = lz77_copy_limit(search.n, pos);
    const std::size_t low = pos > kLz77Window ? pos - kLz77Window : 0;
    if (limit >= 3) {
        const Match match = longest_match(search, pos, low, limit);
        if (match.length > 0) return match;
    }
    if (limit >= 2) {
        const Match match = farthest_prefix(search.two, search.data, pos, low);
        if (match.length > 0) return match;
    }
    if (limit >= 1) return farthest_prefix(search.one, search.data, pos, low);
    return {0, 0};
}

}  // namespace

std::string lz77_compress(std::string_view bytes) {
    return lz77_compress_in_blocks(bytes, kBlock);
}

std::string lz77_compress_in_blocks(std::string_view bytes, std::size_t block) {
    MatchSearch search{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       {}, {}, {}};
    std::vector<Lz77Token> tokens;
    tokens.reserve(search.n / 4 + 1);
    std::size_t pos = 0;
    while (pos < search.n) {
        const std::size_t end = std::min(search.n, pos + std::max<std::size_t>(block, 1));
        index_block(search, pos > kLz77Window ? pos - kLz77Window : 0, end);
        while (pos < end) {
            const Match match = find_match(search, pos);
            const std::int32_t offset = match.length > 0 ? std::int32_t(pos - match.from) : 0;
            tokens.push_back({offset, std::int32_t(match.length), search.data[pos + match.length]});
            pos += match.length + 1;
        }
    }
    return lz77_write_tokens(tokens);
}
