// codec/lz77.cpp — the fast LZ77 compressor. It yields exactly the tokens of
// the exhaustive search (longest match, farthest back among equal lengths)
// using position chains instead of trying every window position:
// - copies of 4 or more bytes: the positions sharing a hash of the 4-byte
//   prefix are walked from the farthest back, keeping only strictly longer
//   matches, and the walk stops once the copy limit is reached; for inputs
//   where those walks grow long (few distinct bytes), positions sharing an
//   8-byte prefix are searched first;
// - when no 4-byte match exists, every window position that matches 3 bytes
//   gives the same length, so the farthest-back such position wins: it is the
//   first 3-byte match along the 2-byte chain; likewise for 2 bytes, and for
//   1 byte the head of the 1-byte chain.
// The input is processed in blocks so the chains stay a bounded size; each
// block's chains also take in the window reaching back before it.
#include "codec/lz77.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/run_limits.h"
#include "codec/lz77_index.h"
#include "codec/lz77_tokens.h"

namespace {

constexpr std::size_t kBlock = std::size_t(1) << 16;
// Positions inside a block (which also covers the window before it) are
// stored as 32-bit numbers.
constexpr std::size_t kLargestBlock = std::size_t(1) << 30;

struct Match {
    std::size_t length;
    std::size_t from;  // relative to the block's base
};

// Walking the 4-byte chain pays while it holds few candidates; once a block
// averages more than this many per search, the next block also keeps the
// 8-byte chain.
constexpr std::size_t kBusyWalk = 32;

struct MatchSearch {
    const unsigned char* base;  // first input byte the chains cover
    std::size_t n;              // input bytes from `base` to the end
    Lz77Chains chains;
    // Statistics of the current block, to choose the chains of the next one.
    std::size_t searches = 0;   // searches for a match of 4 or more bytes
    std::size_t visits = 0;     // candidates those searches walked
    std::size_t long_hits = 0;  // matches found on the 8-byte chain
};

// Keeps the 8-byte chain while it finds most matches; takes it up when the
// 4-byte walks grow long.
bool next_block_uses_oct(const MatchSearch& search) {
    if (search.chains.has_oct) return 2 * search.long_hits > search.searches;
    return search.visits > kBusyWalk * search.searches;
}

std::uint64_t load_word(const unsigned char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// lz77_match_length comparing eight bytes at a time while a whole word of
// input remains after `pos + j`.
std::size_t match_length(const unsigned char* data, std::size_t n, std::size_t from,
                         std::size_t pos, std::size_t limit) {
    std::size_t j = 0;
    while (j < limit && pos + j + 8 <= n) {
        const std::uint64_t diff = load_word(data + from + j) ^ load_word(data + pos + j);
        if (diff != 0) {
            const auto equal = std::endian::native == std::endian::little
                                   ? std::countr_zero(diff) / 8
                                   : std::countl_zero(diff) / 8;
            return std::min(limit, j + static_cast<std::size_t>(equal));
        }
        j += 8;
    }
    if (j >= limit) return limit;
    return j + lz77_match_length(data, from + j, pos + j, limit - j);
}

// Longest match along a chain whose candidates share a prefix hash, at
// least `shortest` and at most `longest` bytes long, farthest back among
// equal lengths; length 0 when there is none.
inline Match longest_along(MatchSearch& search, const PositionChain& chain, std::uint32_t head,
                           std::size_t pos, std::size_t shortest, std::size_t longest) {
    const unsigned char* data = search.base;
    const std::uint32_t* next = chain.next.data();
    Match best{shortest - 1, 0};
    for (std::uint32_t from = head; from < pos; from = next[from]) {
        ++search.visits;
        // Only a match longer than the best so far counts, so test its last byte first.
        if (data[from + best.length] != data[pos + best.length]) continue;
        const std::size_t length = match_length(data, search.n, from, pos, longest);
        if (length > best.length) {
            best = {length, from};
            if (length == longest) break;
        }
    }
    return best.length >= shortest ? best : Match{0, 0};
}

// Longest match of 4 or more bytes, farthest back among equal lengths;
// length 0 when there is none. With the 8-byte chain, matches of 8 or more
// bytes are looked for among the few positions sharing an 8-byte prefix
// first; only without one are the 4-byte candidates walked, for at most 7.
Match longest_match(MatchSearch& search, std::size_t pos, std::size_t limit) {
    const Lz77Chains& chains = search.chains;
    const unsigned char* at = search.base + pos;
    ++search.searches;
    std::size_t longest = limit;
    if (chains.has_oct && limit >= 8) {
        const Match match = longest_along(search, chains.by_oct, oct_head(chains, at), pos, 8, limit);
        if (match.length > 0) {
            ++search.long_hits;
            return match;
        }
        longest = 7;
    }
    return longest_along(search, chains.by_quad, quad_head(chains, at), pos, 4, longest);
}

// Farthest-back window position matching 3 bytes at `pos` (when `limit` is
// at least 3), else the farthest-back one matching 2 bytes; length 0 when
// there is neither.
Match farthest_short(const MatchSearch& search, std::size_t pos, std::size_t limit) {
    const unsigned char* data = search.base;
    const std::uint32_t* next = search.chains.by_pair.next.data();
    Match pair{0, 0};
    for (std::uint32_t from = pair_head(search.chains, data + pos); from < pos; from = next[from]) {
        if (data[from] != data[pos] || data[from + 1] != data[pos + 1]) continue;
        if (limit < 3) return {2, from};
        if (data[from + 2] == data[pos + 2]) return {3, from};
        if (pair.length == 0) pair = {2, from};
    }
    return pair;
}

// Farthest-back window position holding the byte at `pos`.
Match farthest_byte(const MatchSearch& search, std::size_t pos) {
    const std::uint32_t from = byte_head(search.chains, search.base + pos);
    return from < pos ? Match{1, from} : Match{0, 0};
}

// When no match of w + 1 bytes exists (or w is the copy limit), every match
// of w bytes has length w, so the farthest-back one wins.
Match find_match(MatchSearch& search, std::size_t pos) {
    const std::size_t limit = lz77_copy_limit(search.n, pos);
    Match match{0, 0};
    if (limit >= 4) match = longest_match(search, pos, limit);
    if (match.length == 0 && limit >= 2) match = farthest_short(search, pos, limit);
    if (match.length == 0 && limit >= 1) match = farthest_byte(search, pos);
    return match;
}

}  // namespace

std::string lz77_compress(std::string_view bytes) {
    return lz77_compress_in_blocks(bytes, kBlock);
}

std::string lz77_compress_in_blocks(std::string_view bytes, std::size_t block) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    check_allocation(n, 8 * n);  // the container's size when no byte is copied
    block = std::clamp<std::size_t>(block, 1, kLargestBlock);
    Lz77Writer container = lz77_start_container(n / 2 + 1);
    MatchSearch search;
    std::size_t pos = 0;
    while (pos < n) {
        // Positions inside the block are counted from `start`.
        const std::size_t start = pos > kLz77Window ? pos - kLz77Window : 0;
        const std::size_t end = std::min(n, pos + block);
        search.base = data + start;
        search.n = n - start;
        build_lz77_chains(search.chains, search.base, search.n, end - start,
                          pos > 0 && next_block_uses_oct(search));
        search.searches = search.visits = search.long_hits = 0;
        std::size_t low = 0;
        for (std::size_t at = pos - start; at < end - start;) {
            const std::size_t new_low = at > kLz77Window ? at - kLz77Window : 0;
            drop_lz77_positions(search.chains, low, new_low);
            low = new_low;
            const Match match = find_match(search, at);
            const std::int32_t offset = match.length > 0 ? std::int32_t(at - match.from) : 0;
            lz77_put_token(container, {offset, std::int32_t(match.length),
                                          search.base[at + match.length]});
            at += match.length + 1;
            pos = start + at;
        }
    }
    return lz77_finish_container(container);
}
