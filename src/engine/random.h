// The engine-wide random generator. The game never seeds it; tests and --seed do.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    // Uniform integer with lo included and hi excluded; returns lo when hi <= lo.
    static int Range(int lo, int hi);
    // Uniform float in [lo, hi).
    static float Range(float lo, float hi);
    static void Seed(std::uint32_t seed);
};

}  // namespace engine
