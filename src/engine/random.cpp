// The engine-wide random generator behind Random::Range.
#include "engine/random.h"

#include <random>

namespace engine {
namespace {
// Process-wide: every draw of chance in the game comes from here, in call order; --seed, the tools
// and the headless world fixture seed it so that a run can be played again.
std::mt19937& Generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
}  // namespace

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // This distribution includes both ends, hence hi - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(lo, hi - 1);
    return dist(Generator());
}

float Random::Range(float lo, float hi) {
    // Written as a negated test so that a NaN bound also returns lo and never reaches the
    // distribution.
    if (!(hi > lo)) return lo;
    std::uniform_real_distribution<float> dist(lo, hi);
    return dist(Generator());
}

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace engine
