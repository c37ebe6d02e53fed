// bench/codec_bench.cpp — throughput of the byte codecs: Base64 both ways on
// 4 MB, LZ77 compression of 1 MB of English-like text and of random bytes,
// the exhaustive LZ77 search on 64 KB slices for the speed-up comparison, and
// LZ77 decompression (bytes processed = decompressed bytes).
#include <benchmark/benchmark.h>

#include <string>

#include "codec/base64.h"
#include "codec/lz77.h"
#include "tests/unit/codec/codec_samples.h"

namespace {

// Base64 runs on 4 MiB, LZ77 on 1 MiB, and the exhaustive search on 64 KiB slices, which keeps its
// slower search within a usable benchmark time.
constexpr std::size_t kBase64Size = 4 << 20;
constexpr std::size_t kLz77Size = 1 << 20;
constexpr std::size_t kOracleSize = 64 << 10;

// Each sample is generated once, on the first call, and kept in a function-local static. The 64 KB
// and 1 MB samples are prefixes of the same generated data, so the sizes differ only in length. A
// 64 KB request gets a slice. English text is always the full 1 MB otherwise. Random bytes are the
// first MiB for kLz77Size, or all 4 MiB for any other size.
const std::string& sample(bool english, std::size_t size) {
    static const std::string text = codec_samples::english_text(kLz77Size, 1);
    static const std::string random = codec_samples::random_bytes(kBase64Size, 2);
    static std::string text_slice = text.substr(0, kOracleSize);
    static std::string random_slice = random.substr(0, kOracleSize);
    static std::string random_mb = random.substr(0, kLz77Size);
    if (size == kOracleSize) return english ? text_slice : random_slice;
    if (english) return text;
    return size == kLz77Size ? random_mb : random;
}

// DoNotOptimize keeps each codec result from being discarded. The byte count comes from the
// caller, not from the input, so a benchmark can report the size that matters to it.
template <typename Codec>
void run(benchmark::State& state, const std::string& input, Codec codec,
         std::size_t bytes_per_run) {
    for (auto _ : state) benchmark::DoNotOptimize(codec(input));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes_per_run));
}

void BM_Base64Encode(benchmark::State& state) {
    const std::string& input = sample(false, kBase64Size);
    run(state, input, base64_encode, input.size());
}

// Encoding happens once, outside the timed loop. The throughput counts the 4 MiB of decoded bytes,
// not the Base64 text, which is about a third larger, so encode and decode report the same
// payload.
void BM_Base64Decode(benchmark::State& state) {
    const std::string text = base64_encode(sample(false, kBase64Size));
    run(state, text, base64_decode, kBase64Size);
}

void BM_Lz77Compress(benchmark::State& state, bool english, std::size_t size) {
    const std::string& input = sample(english, size);
    run(state, input, lz77_compress, input.size());
}

void BM_Lz77CompressExhaustive(benchmark::State& state, bool english) {
    const std::string& input = sample(english, kOracleSize);
    run(state, input, lz77_compress_exhaustive, input.size());
}

// The data is compressed once, before timing. Throughput is taken over the decompressed size, so
// English and random samples with very different compression ratios are reported against equal
// payloads.
void BM_Lz77Decompress(benchmark::State& state, bool english) {
    const std::string& input = sample(english, kLz77Size);
    const std::string packed = lz77_compress(input);
    run(state, packed, lz77_decompress, input.size());
}

}  // namespace

BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lz77Compress, english_1mb, true, kLz77Size)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lz77Compress, random_1mb, false, kLz77Size)->Unit(benchmark::kMillisecond);
// These 64 KB plain compression runs use the same slices as the exhaustive runs below, so the two
// can be compared directly.
BENCHMARK_CAPTURE(BM_Lz77Compress, english_64kb, true, kOracleSize)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lz77Compress, random_64kb, false, kOracleSize)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lz77CompressExhaustive, english_64kb, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lz77CompressExhaustive, random_64kb, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lz77Decompress, english_1mb, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lz77Decompress, random_1mb, false)->Unit(benchmark::kMillisecond);
