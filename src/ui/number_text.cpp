/*
 * Picks the largest unit that fits and cuts by integer division; a negative value becomes its
 * magnitude behind a minus sign.
 */
#include "ui/number_text.h"

#include <climits>

std::string CompactNumber(long long value) {
    // LLONG_MIN has no positive counterpart, so LLONG_MAX replaces it; cut to billions, both read
    // the same.
    if (value < 0) return "-" + CompactNumber(value == LLONG_MIN ? LLONG_MAX : -value);
    if (value < 100000) return std::to_string(value);
    struct Unit {
        long long size;
        const char* suffix;
    };
    static constexpr Unit kUnits[] = {{1000000000LL, "B"}, {1000000LL, "M"}, {1000LL, "K"}};
    for (const Unit& unit : kUnits) {
        if (value < unit.size) continue;
        const long long whole = value / unit.size;
        // 1,550,000 leaves 550,000, and 550,000 / 100,000 gives 5: "1.5M".
        const long long tenth = value % unit.size / (unit.size / 10);
        if (whole < 10 && tenth > 0) return std::to_string(whole) + "." + std::to_string(tenth) + unit.suffix;
        if (whole < 1000) return std::to_string(whole) + unit.suffix;
    }
    return std::to_string(value / 1000000000LL) + "B";  // beyond any counter the game keeps
}
