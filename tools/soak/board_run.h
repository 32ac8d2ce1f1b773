// One board of the soak: a fresh headless world with the real game scene and the fake ads service, one
// catalogue level started, and a bot that plays it through taps at the board's pace, asks for hints and
// shuffles, answers offers and videos both ways, pauses and goes to the background, until the level has
// ended. The board checker looks at the scene after every frame.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "progress/mission.h"

namespace testing_support {
class HeadlessWorld;
}
namespace headless {
class FakeAds;
}
namespace engine {
class GameObject;
}

namespace soak {

// What every board shares: the compact catalogue and the tile pictures.
struct SoakData {
    std::vector<Mission> catalogue;
    std::vector<engine::SpriteRef> tilePictures;
    int levelCount = 0;  // catalogue levels after expansion (seven move modes per size)
};

struct BoardPlan {
    std::uint64_t seed = 0;
    int mission = 0;
    int level = 0;
    bool designer = false;  // the report's bot: a steady pace, no hints, pauses or offers declined
    bool verbose = false;   // print every step (a replay)
};

struct BoardResult {
    std::vector<std::string> violations;  // each with the step and frame it was seen at
    bool won = false;
    bool ended = false;
    std::string outcome;      // "won", "out of time", "out of swaps" or "video closed" (the game-over page)
    int shuffles = 0;         // paid shuffles of a dead board during play
    float botSeconds = 0.0f;  // countdown time the level took
    float countdown = 0.0f;
    int width = 0;
    int height = 0;
    int moveMode = 0;
    std::string pace;
};

BoardResult PlayBoard(const SoakData& data, const BoardPlan& plan);

}  // namespace soak
