// The check value kept with each stored preference: a CRC-32 over its key, its kind and its value. A
// byte damaged inside a row's record changes what the row says without breaking the file's structure,
// so SQLite's own checks cannot see it; the row's check value can.
#pragma once

#include <cstdint>
#include <string>

#include "engine/backends.h"

namespace desktop {

// The same for a value as it is written and as it is read back: every NaN counts as the one quiet NaN,
// since the store keeps no NaN payload.
std::uint32_t RowCheck(const std::string& key, const engine::PrefValue& value);

}  // namespace desktop
