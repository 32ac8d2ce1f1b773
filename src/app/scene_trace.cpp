#include "app/scene_trace.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/tap_targets.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "progress/mission_manager.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

// Whole layout units: a tile gliding by a fraction of a unit is not a change worth a write.
long Unit(float value) { return std::lround(value); }

}  // namespace

std::string SceneTrace::Snapshot(const engine::World& world) {
    nlohmann::json controls = nlohmann::json::array();
    nlohmann::json tiles = nlohmann::json::array();
    for (const TapTarget& target : FindTapTargets(world)) {
        const engine::Vec2 centre = target.rect.center();
        nlohmann::json entry = {{"x", Unit(centre.x)},
                                {"y", Unit(centre.y)},
                                {"w", Unit(target.rect.width)},
                                {"h", Unit(target.rect.height)},
                                {"reachable", target.reachable}};
        if (target.tileType >= 0) {
            entry["type"] = target.tileType;
            entry["column"] = target.column;
            entry["row"] = target.row;
            tiles.push_back(std::move(entry));
        } else {
            entry["name"] = target.name;
            entry["text"] = target.text;
            controls.push_back(std::move(entry));
        }
    }
    const UIManager* pages = UIManager::Instance();
    const MissionManager* progress = MissionManager::Instance();
    const GameController* board = GameController::Instance();
    nlohmann::json snapshot = {{"page", pages ? pages->GetCurrentPage() : std::string()},
                               {"mission", progress ? progress->MissionCurrentID : -1},
                               {"level", progress ? progress->LevelCurrentID : -1},
                               {"columns", board ? board->width : 0},  // the board's grid, border included
                               {"rows", board ? board->height : 0},
                               {"controls", std::move(controls)},
                               {"tiles", std::move(tiles)}};
    return snapshot.dump();
}

void SceneTrace::Update() {
    if (failed_) return;
    std::string snapshot = Snapshot(gameObject()->world());
    if (snapshot == written_) return;
    const std::filesystem::path target(path_);
    std::filesystem::path partial = target;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << snapshot << '\n';
        out.close();
        if (!out) failed_ = true;
    }
    std::error_code error;
    if (!failed_) std::filesystem::rename(partial, target, error);
    if (failed_ || error) {
        failed_ = true;
        engine::Log::Warning("Cannot write the scene trace to " + path_);
        return;
    }
    written_ = std::move(snapshot);
}

}  // namespace app
