// The limits on stored numbers.
#include "engine/limited_prefs.h"

#include <cmath>
#include <sstream>

#include "engine/log.h"

namespace engine {
namespace {
// Whole values below 1e15 in size print without a decimal point, so a bound of 3.0 shows as 3. The
// finite and size tests run before the cast, since converting NaN or a huge double to long long is
// undefined.
std::string Number(double v) {
    if (std::isfinite(v) && std::fabs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    std::ostringstream text;
    text.precision(9);
    text << v;
    return text.str();
}
}  // namespace

std::optional<PrefValue> LimitedPrefs::Get(const std::string& key) {
    std::optional<PrefValue> value = inner_.Get(key);
    if (!value || std::holds_alternative<std::string>(*value)) return value;
    const std::optional<PrefLimit> limit = limitOf_ ? limitOf_(key) : std::nullopt;
    if (!limit) return value;

    if (const int* i = std::get_if<int>(&*value)) {
        if (*i >= limit->lo && *i <= limit->hi) return value;
        if (!limit->clamp) {
            Report(key, std::to_string(*i), *limit, "the default");
            return std::nullopt;
        }
        // With limits 0 to 10, a stored 14 reads as 10 and a stored -3 as 0.
        const int bound = static_cast<int>(*i < limit->lo ? limit->lo : limit->hi);
        Report(key, std::to_string(*i), *limit, std::to_string(bound));
        return PrefValue(bound);
    }
    const float f = std::get<float>(*value);
    if (f >= limit->lo && f <= limit->hi) return value;  // false for NaN
    // NaN has no nearest bound: it fails the "below lo" test, so the clamp further down would turn
    // it into hi.
    if (!limit->clamp || std::isnan(f)) {
        Report(key, Number(f), *limit, "the default");
        return std::nullopt;
    }
    const float bound = static_cast<float>(f < limit->lo ? limit->lo : limit->hi);
    Report(key, Number(f), *limit, Number(bound));
    return PrefValue(bound);
}

void LimitedPrefs::Report(const std::string& key, const std::string& value, const PrefLimit& limit,
                          const std::string& reads) {
    // insert gives false for a key already reported, so a key read every frame logs one line; a
    // different bad value under it later is not logged either.
    if (!reported_.insert(key).second) return;
    Log::Warning("The preference '" + key + "' holds " + value + ", outside " + Number(limit.lo) + " to " +
                 Number(limit.hi) + "; it reads as " + reads);
}

}  // namespace engine
