// One long session: the demo's bot plays level after level in one world, taking "Next level" from each
// result card as soon as it shows, as a hurried player does. The scene must not grow with the levels
// played: after each level the objects other than the board's tiles (whose number follows the board's
// size) are counted, and once the session has settled that count must stay where it was.
#pragma once

#include <string>
#include <vector>

#include "board_run.h"

namespace soak {

struct SessionResult {
    std::vector<std::string> violations;
    int levels = 0;          // levels ended (won or lost)
    int settledObjects = 0;  // the count once settled
    int lastObjects = 0;     // the count after the last level
};

// levels: how many levels to play; the count settles after the first quarter of them.
SessionResult PlaySession(const SoakData& data, int levels, unsigned seed);

}  // namespace soak
