// Sums and products of stored counters that stop at the 32-bit ceiling (or floor) instead of wrapping
// round: a gain at the top of the range leaves the counter full, never negative.
#pragma once

#include <cstdint>
#include <limits>

namespace saturating {

constexpr int kCeiling = std::numeric_limits<int>::max();
constexpr int kFloor = std::numeric_limits<int>::min();

constexpr int Clamp(std::int64_t value) {
    return value > kCeiling ? kCeiling : value < kFloor ? kFloor : static_cast<int>(value);
}
constexpr int Add(int a, int b) { return Clamp(std::int64_t{a} + b); }
constexpr int Multiply(int a, int b) { return Clamp(std::int64_t{a} * b); }

}  // namespace saturating
