// The page probe.
#include "app/web/page_probe.h"

#include <nlohmann/json.hpp>

#include "board/cell_item.h"
#include "board/game_controller.h"
#include "engine/focus_navigator.h"
#include "engine/game_object.h"
#include "engine/widgets/text.h"
#include "engine/widgets/particle_effect.h"
#include "engine/widgets/focus_grid.h"
#include "engine/world.h"
#include "platform/desktop/house_ads.h"
#include "play/game_mgr.h"
#include "progress/mission_manager.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

// Takes a snapshot of the current world's scene as one JSON string, looking objects up afresh on
// each call. Most keys get a default first, and the board's tiles are searched only while play is
// on and no tile is selected. Screen places go through the caller's conversion as the centre of an
// object's canvas rectangle, and a missing or inactive object gives null instead of a place.
nlohmann::json Point(engine::GameObject* object, const std::function<engine::Vec2(engine::Vec2)>& toCss) {
    if (!object || !object->activeInHierarchy()) return nullptr;
    const engine::Vec2 at = toCss(object->CanvasRect().center());
    return {{"x", at.x}, {"y", at.y}};
}

// A tile's place as the keyboard and the accessible layer count it: row and column from 1, top left.
nlohmann::json Cell(const engine::GameObject* tile) {
    const engine::FocusGrid* grid = engine::FocusNavigator::GridOf(tile);
    engine::GridCellInfo info;
    // A tile outside a grid, a grid without a describe callback and a refused description all give
    // null. Otherwise the zero-based result is shifted, so row 0, column 2 is reported as row 1,
    // column 3.
    if (!grid || !grid->describe || !grid->describe(*tile, info)) return nullptr;
    return {{"row", info.row + 1}, {"column", info.column + 1}, {"name", info.name}};
}

}  // namespace

// Needs a current world, so pawlinko_probe answers "{}" itself until one exists.
std::string ProbeJson(const std::function<engine::Vec2(engine::Vec2)>& canvasToCss) {
    nlohmann::json out;
    engine::World& world = engine::World::Current();
    UIManager* ui = world.scene().FindFirstActive<UIManager>();
    out["page"] = ui ? ui->GetCurrentPage() : "";
    out["frame"] = world.frameCount();
    out["play"] = Point(world.scene().Find("PlayButton"), canvasToCss);
    out["adClose"] = Point(world.scene().Find(desktop::HouseAds::kCloseName), canvasToCss);
    // Null means no such pair was found. pairCells has no default, so that key is absent unless a
    // pair is.
    out["pair"] = nullptr;
    out["refusal"] = nullptr;  // two tiles with different animals: a pair the board refuses
    out["tiles"] = 0;
    out["selected"] = false;
    GameController* board = world.scene().FindFirstActive<GameController>();
    GameMgr* play = world.scene().FindFirstActive<GameMgr>();
    if (board) out["selected"] = static_cast<bool>(board->firstSelected);
    // While a tile is selected this block is skipped, so tiles stays 0 even on a full board.
    if (board && play && play->isPlay && !board->firstSelected) {
        const auto& tiles = board->cellItems;
        int live = 0;
        for (const auto& tile : tiles)
            if (tile.get()) ++live;
        out["tiles"] = live;
        // Compares neighbours in list order only: types 3, empty, 5 give no refusal. Writing i + 1
        // < size() keeps an empty list from wrapping below zero.
        for (size_t i = 0; i + 1 < tiles.size() && out["refusal"].is_null(); ++i) {
            CellItem* a = tiles[i].get();
            CellItem* b = tiles[i + 1].get();
            if (a && b && a->cellType != b->cellType)
                out["refusal"] = {Point(a->gameObject(), canvasToCss), Point(b->gameObject(), canvasToCss)};
        }
        for (size_t i = 0; i < tiles.size() && out["pair"].is_null(); ++i) {
            for (size_t j = i + 1; j < tiles.size(); ++j) {
                CellItem* a = tiles[i].get();
                CellItem* b = tiles[j].get();
                // CheckPath comes last, so it runs only for two existing tiles of the same type.
                if (!a || !b || a->cellType != b->cellType || !board->CheckPath(a, b)) continue;
                out["pair"] = {Point(a->gameObject(), canvasToCss), Point(b->gameObject(), canvasToCss)};
                out["pairCells"] = {Cell(a->gameObject()), Cell(b->gameObject())};
                // Leaves the inner loop only; the outer one stops because pair is no longer null.
                break;
            }
        }
    }
    nlohmann::json levels = nlohmann::json::array();
    if (MissionManager* progress = world.scene().FindFirstActive<MissionManager>()) {
        for (int l = 0; l < 3; ++l) levels.push_back(LevelStateName(progress->GetLevelState(l, 0)));
    }
    out["levels"] = levels;
    engine::GameObject* notice = world.scene().Find("NoticeBox");
    engine::GameObject* noticeText = world.scene().Find("NoticeText");
    auto* noticeLabel = noticeText ? noticeText->GetComponent<engine::Text>() : nullptr;
    // Text left in a hidden box is reported as empty.
    out["notice"] = notice && notice->activeInHierarchy() && noticeLabel ? noticeLabel->text : "";
    // What decorative motion is on screen: the pause card's scale and opacity while it is up (a zoom
    // shows as a scale below 1), and the burst particles flying.
    engine::GameObject* pauseCard = world.scene().Find("PausePanel");
    out["pauseCard"] = pauseCard ? nlohmann::json{{"scale", pauseCard->transform.localScale.x}, {"alpha", pauseCard->alpha}}
                                 : nlohmann::json(nullptr);
    int particles = 0;
    for (engine::ParticleEffect* burst : world.scene().FindAll<engine::ParticleEffect>(false))
        particles += static_cast<int>(burst->particles().size());
    out["burstParticles"] = particles;
    // dump throws on strings that are not valid UTF-8.
    return out.dump();
}

}  // namespace app
