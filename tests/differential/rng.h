// tests/differential/rng.h — the deterministic random source of the generator.
//
// A seed gives the same programs on every host: the numbers come from
// splitmix64 and are turned into ranges here, not by the standard library's
// distributions, whose results differ between library versions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // A whole number from low to high, both included.
    int between(int low, int high) {
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low + 1);
        return static_cast<int>(low + static_cast<std::int64_t>(next() % span));
    }

    // True with the given chance in percent.
    bool chance(int percent) { return between(1, 100) <= percent; }

    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }

    // An index chosen with the given weights (at least one above zero).
    std::size_t weighted(const std::vector<int>& weights) {
        int total = 0;
        for (int w : weights) total += w;
        int roll = between(1, total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            roll -= weights[i];
            if (roll <= 0) return i;
        }
        return weights.size() - 1;
    }

private:
    std::uint64_t state_;
};
