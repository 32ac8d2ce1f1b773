// What each stored number of the game may be, for engine::LimitedPrefs: the wallet's counts and the high
// score are at least 0, the volumes lie in 0..1, and a level or mission state is one of its enumeration's
// members (any other value reads as the default, as if nothing were stored).
#pragma once

#include <optional>
#include <string>

#include "engine/limited_prefs.h"

namespace app {

std::optional<engine::PrefLimit> StoredValueLimit(const std::string& key);

}  // namespace app
