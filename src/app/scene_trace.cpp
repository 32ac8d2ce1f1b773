#include "app/scene_trace.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/replaced_file.h"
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
    // The keyboard's focus: the control it is on, where, and whether its ring shows.
    const engine::FocusNavigator& focus = world.focus();
    if (const engine::GameObject* focused = focus.focused()) {
        const engine::Vec2 at = focused->CanvasRect().center();
        snapshot["focus"] = {{"name", focused->name}, {"x", Unit(at.x)}, {"y", Unit(at.y)}, {"ring", focus.ringShown()}};
    } else {
        snapshot["focus"] = nullptr;
    }
    return snapshot.dump();
}

void SceneTrace::Update() {
    if (failed_) return;
    std::string snapshot = Snapshot(gameObject()->world());
    if (snapshot == written_) return;
    // Each snapshot goes to a fresh file of its own, renamed over the trace: a reader never sees half of
    // one, and a link, device or FIFO put under the trace's name is never written through.
    ReplacedFile file("--trace", path_);
    std::string problem = file.Prepare();
    if (problem.empty() && !file.Write(snapshot + "\n")) problem = "the snapshot could not be written";
    if (problem.empty()) problem = file.Place();
    if (!problem.empty()) {
        failed_ = true;
        engine::Log::Warning("Cannot write the scene trace to " + path_);
        engine::Log::Info(problem);
        return;
    }
    written_ = std::move(snapshot);
}

}  // namespace app
