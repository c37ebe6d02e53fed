// codec/lz77_exhaustive.cpp — the LZ77 compressor that tries every window
// position at every step. Slow, but its token stream defines the codec's
// output, so the fast compressor is verified against it.
#include "codec/lz77.h"
#include "codec/lz77_tokens.h"

std::string lz77_compress_exhaustive(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    Lz77Writer container = lz77_start_container(n / 2 + 1);
    std::size_t pos = 0;
    while (pos < n) {
        const std::size_t limit = lz77_copy_limit(n, pos);
        const std::size_t first = pos > kLz77Window ? pos - kLz77Window : 0;
        std::size_t best_length = 0;
        std::size_t best_from = 0;
        for (std::size_t from = first; from < pos; ++from) {
            const std::size_t length = lz77_match_length(data, from, pos, limit);
            if (length > best_length) {
                best_length = length;
                best_from = from;
            }
        }
        const std::int32_t offset = best_length > 0 ? std::int32_t(pos - best_from) : 0;
        lz77_put_token(container, {offset, std::int32_t(best_length), data[pos + best_length]});
        pos += best_length + 1;
    }
    return lz77_finish_container(container);
}
