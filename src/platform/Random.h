#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one shared generator of the game. Seeded from the system unless a seed
// is given, so scripts and tests replay exactly.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static void SeedFromSystem();
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // The same from a generator of the caller's, for rules that run apart from the engine.
    static int Range(std::mt19937_64& gen, int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        std::uint64_t r;
        do r = gen();
        while (r >= limit);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
    }
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static std::mt19937_64& Generator();
};

}  // namespace engine
