// The game's draws of chance for the rules core: the engine-wide generator, which tests and the
// --seed option seed, so a seeded run deals and shuffles the same boards.
#pragma once

#include "board/rules/board.h"
#include "engine/random.h"

inline rules::Draw EngineDraw() {
    return [](int lo, int hi) { return engine::Random::Range(lo, hi); };
}
