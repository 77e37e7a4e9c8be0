/*
 * Both Range overloads draw from one function-local generator, so the same seed and the same order
 * of calls repeat the same numbers.
 */
#include "engine/Random.h"

namespace engine {
namespace {
uint32_t g_seed = 12345;
std::mt19937& Gen() {
    static std::mt19937 gen(g_seed);
    return gen;
}
}  // namespace

void Random::Seed(uint32_t seed) {
    g_seed = seed;
    Gen().seed(seed);
}
uint32_t Random::CurrentSeed() { return g_seed; }
std::mt19937& Random::Generator() { return Gen(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, so the exclusive bound drops by one: Range(0, 3) draws
    // 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(Gen());
}

float Random::Value() { return Range(0.f, 1.f); }

}  // namespace engine
