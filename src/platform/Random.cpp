#include "platform/Random.h"

#include "platform/ContextState.h"

namespace engine {
namespace {
std::mt19937_64& Gen() { return detail::Current().generator; }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Gen().seed(seed);
    detail::Current().secretStream.emplace(seed ^ 0x5ec7e75eedULL);
}
void Random::SeedFromSystem() {
    Gen().seed(std::random_device{}());
    detail::Current().secretStream.reset();
}
std::mt19937_64& Random::Generator() { return Gen(); }

// Own distributions rather than std:: ones, whose output differs between
// standard libraries; a seed must replay the same game everywhere.
int Random::Range(int minInclusive, int maxExclusive) { return Range(Gen(), minInclusive, maxExclusive); }

float Random::Value() {
    return static_cast<float>(static_cast<double>(Gen()() >> 40) / static_cast<double>((1ull << 24) - 1));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
