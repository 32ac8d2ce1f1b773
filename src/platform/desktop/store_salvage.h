// What can still be taken from a damaged preference file before it is moved aside: every row that reads
// as a value and passes its check value, so that one bad byte elsewhere in the file (a page of the table
// of damaged rows, the file's structure) does not cost the player's progress.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/backends.h"

namespace desktop {

struct SalvagedRows {
    bool readable = false;  // the file has a preference table of this game's layout that could be read
    std::vector<std::pair<std::string, engine::PrefValue>> sound;  // in the file's order, one per key
};

// Reads the main file at path alone (its journals are never looked at or changed), through a read-only
// connection with a bound on its work, so a hostile file cannot make the game hang. A row without a
// check value is never taken: nothing vouches for it.
SalvagedRows SalvageRows(const std::string& path);

}  // namespace desktop
