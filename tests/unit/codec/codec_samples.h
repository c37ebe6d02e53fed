// tests/unit/codec/codec_samples.h — deterministic sample inputs for the codec tests
// and benchmarks: random bytes, English-like text and periodic patterns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace codec_samples {

// Uses the engine's raw output only, so the samples are the same everywhere.
inline std::string random_bytes(std::size_t n, std::uint32_t seed, unsigned alphabet = 256) {
    std::mt19937 engine(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(engine() % alphabet);
    return out;
}

// Words drawn with a skewed distribution, with punctuation and line breaks.
inline std::string english_text(std::size_t n, std::uint32_t seed) {
    static const char* const kWords[] = {
        "the", "of", "and", "to", "in", "a", "is", "that", "for", "it", "as", "was",
        "with", "be", "by", "on", "not", "he", "this", "are", "or", "his", "from",
        "at", "which", "but", "have", "an", "had", "they", "you", "were", "their",
        "one", "all", "we", "can", "her", "has", "there", "been", "if", "more",
        "when", "will", "would", "who", "so", "no", "interpreter", "language",
        "value", "string", "window", "compression", "between", "little", "through",
        "another", "because", "people", "morning", "question", "government",
        "number", "system", "program", "should", "without", "something"};
    constexpr std::uint32_t kCount = sizeof kWords / sizeof kWords[0];
    std::mt19937 engine(seed);
    std::string out;
    out.reserve(n + 16);
    while (out.size() < n) {
        // The minimum of two draws favours the common words at the front.
        const std::uint32_t a = engine() % kCount, b = engine() % kCount;
        out += kWords[a < b ? a : b];
        const std::uint32_t mark = engine() % 40;
        out += mark == 0 ? ".\n" : mark == 1 ? ", " : " ";
    }
    out.resize(n);
    return out;
}

inline std::string periodic(std::size_t n, const std::string& period) {
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i) out[i] = period[i % period.size()];
    return out;
}

}  // namespace codec_samples
