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
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static std::mt19937_64& Generator();
};

}  // namespace engine
