// A headless world with a MissionManager holding a small catalogue, for the progress tests.
#pragma once

#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"

namespace progress_testing {

// Compact catalogue: one origin Level per (width, height).
inline std::vector<Mission> Origin(const std::vector<std::vector<std::pair<int, int>>>& missions) {
    std::vector<Mission> origin;
    for (const auto& sizes : missions) {
        Mission m;
        for (auto [w, h] : sizes) {
            Level l;
            l.width = w;
            l.height = h;
            m.levels.push_back(l);
        }
        origin.push_back(m);
    }
    return origin;
}

class ProgressWorld : public testing_support::HeadlessWorld {
public:
    explicit ProgressWorld(engine::PrefsStore* prefs = nullptr) : HeadlessWorld(12345, prefs) {
        manager = engine::GameObject::Create("MissionManager")->AddComponent<MissionManager>();
    }
    // Missions of 1, 3 and 2 board sizes: 7, 21 and 14 levels.
    void UseThreeMissions() { manager->SetCatalogue(Origin({{{6, 4}}, {{6, 4}, {8, 6}, {10, 6}}, {{8, 8}, {12, 6}}})); }
    MissionManager* manager = nullptr;
};

}  // namespace progress_testing
