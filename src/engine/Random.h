#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one shared random source of the game, seeded at start-up.
class Random {
public:
    static void Seed(uint32_t seed);
    static uint32_t CurrentSeed();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    static std::mt19937& Generator();
};

}  // namespace engine
