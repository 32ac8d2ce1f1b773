// The shipped catalogue on a portrait phone: every board, laid out by the real game scene, has tiles a
// thumb can hit (at least a tenth of the 1080-unit canvas wide, 7 mm on a phone 68 mm wide, nothing
// over them and none under the banner strip), stays inside its board area, and the largest boards fill
// that area; the catalogue's size limits fit the fast connection search.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/scene/ad_layout.h"
#include "app/scene/game_scene.h"
#include "app/scene/tile_pictures.h"
#include "app/tap_targets.h"
#include "board/game_controller.h"
#include "board/rules/masked_path_search.h"
#include "engine/game_object.h"
#include "play/game_mgr.h"
#include "progress/catalogue_loader.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"

namespace {

using testing_support::HeadlessWorld;

constexpr float kMinTapWidth = 108.0f;  // layout units: 10 % of the canvas width
constexpr float kFillShare = 0.85f;     // the largest board spans this much of its area each way

struct BoardExtent {
    float minTileWidth = 1e9f;
    float minTileHeight = 1e9f;
    engine::Rect bounds;  // the union of the tiles' rectangles on the canvas
    int tiles = 0;
};

class CatalogueLayoutTest : public ::testing::Test {
protected:
    HeadlessWorld w;
    std::vector<Mission> origin;

    void SetUp() override {
        const scene::SceneSetup setup = testing_support::ShippedSetup();
        ASSERT_FALSE(HasFailure());
        origin = setup.catalogue;
        scene::BuildGameScene(setup);
        w.Step(1);
    }

    // Starts the level as the level page does and lets the page and the tiles settle.
    BoardExtent Play(int mission, int level) {
        MissionManager::Instance()->MissionCurrentID = mission;
        MissionManager::Instance()->LevelCurrentID = level;
        GameMgr::Instance()->PlayGame();
        w.Step(60);
        BoardExtent extent;
        bool first = true;
        for (const engine::Ref<CellItem>& ref : GameController::Instance()->cellItems) {
            const CellItem* tile = ref.get();
            if (!tile) continue;
            const engine::Rect r = tile->gameObject()->CanvasRect();
            extent.minTileWidth = std::min(extent.minTileWidth, r.width);
            extent.minTileHeight = std::min(extent.minTileHeight, r.height);
            if (first) {
                extent.bounds = r;
                first = false;
            } else {
                const float right = std::max(extent.bounds.x + extent.bounds.width, r.x + r.width);
                const float top = std::max(extent.bounds.y + extent.bounds.height, r.y + r.height);
                extent.bounds.x = std::min(extent.bounds.x, r.x);
                extent.bounds.y = std::min(extent.bounds.y, r.y);
                extent.bounds.width = right - extent.bounds.x;
                extent.bounds.height = top - extent.bounds.y;
            }
            ++extent.tiles;
        }
        return extent;
    }

    // The board area (the backdrop) and the rectangle its tiles are sized to fit, on the canvas.
    static engine::Rect BoardArea() { return GameController::Instance()->gameObject()->CanvasRect(); }
    static engine::Rect GridArea() {
        const engine::GameObject* grid = GameController::Instance()->rectGrid.get();
        EXPECT_NE(grid, nullptr);
        return grid ? grid->CanvasRect() : engine::Rect{};
    }
};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

TEST_F(CatalogueLayoutTest, EveryShippedBoardHasThumbSizedTilesInsideItsArea) {
    int largest = 0;
    for (size_t m = 0; m < origin.size(); ++m)
        for (size_t j = 0; j < origin[m].levels.size(); ++j) {
            const Level& size = origin[m].levels[j];
            const std::string label = origin[m].missionName + " " + std::to_string(size.width) + " x " +
                                      std::to_string(size.height);
            // Each size is played in seven slide modes; the first of the seven is the still one.
            const BoardExtent extent = Play(static_cast<int>(m), static_cast<int>(7 * j));
            ASSERT_EQ(extent.tiles, size.width * size.height) << label;
            EXPECT_GE(extent.minTileWidth, kMinTapWidth) << label;
            EXPECT_GE(extent.minTileHeight, kMinTapWidth) << label;
            EXPECT_TRUE(Inside(extent.bounds, BoardArea())) << label;
            // A tap at any tile's centre lands on that tile, and no tile sits under the banner strip.
            int tapped = 0;
            for (const app::TapTarget& target : app::FindTapTargets(w.world())) {
                if (target.tileType < 0) continue;
                ++tapped;
                EXPECT_TRUE(target.reachable) << label << ": tile at " << target.column << ", " << target.row;
                EXPECT_GE(target.rect.y, -960.0f + scene::kBannerHeight - 0.5f) << label;
            }
            EXPECT_EQ(tapped, extent.tiles) << label;
            largest = std::max(largest, extent.tiles);
            // A portrait screen is taller than wide: a large board must not lie on its side.
            if (extent.tiles >= 40) {
                EXPECT_GE(size.height, size.width) << label;
            }
        }
    EXPECT_GE(largest, 72) << "the largest board shrank";
}

TEST_F(CatalogueLayoutTest, TheLargestBoardsFillTheirArea) {
    int most = 0;
    for (const Mission& mission : origin)
        for (const Level& size : mission.levels) most = std::max(most, size.width * size.height);
    for (size_t m = 0; m < origin.size(); ++m)
        for (size_t j = 0; j < origin[m].levels.size(); ++j) {
            const Level& size = origin[m].levels[j];
            if (size.width * size.height != most) continue;
            const BoardExtent extent = Play(static_cast<int>(m), static_cast<int>(7 * j));
            const std::string label = origin[m].missionName + " " + std::to_string(size.width) + " x " +
                                      std::to_string(size.height);
            const engine::Rect grid = GridArea();
            EXPECT_GE(extent.bounds.width, kFillShare * grid.width) << label;
            EXPECT_GE(extent.bounds.height, kFillShare * grid.height) << label;
        }
}

TEST(CatalogueLimits, SixteenRowsAreAcceptedSeventeenRefused) {
    auto tallest = CatalogueLoader::Parse(R"({"missions": [{"sizes": [{"width": 20, "height": 16}]}]})", "t.json");
    ASSERT_TRUE(tallest.ok()) << tallest.error;
    EXPECT_EQ(tallest.missions[0].levels[0].height, 16);
    EXPECT_EQ(CatalogueLoader::Parse(R"({"missions": [{"sizes": [{"width": 4, "height": 17}]}]})", "t.json").error,
              "t.json: mission index 0, field sizes[0].height: 17 is out of range; a board has 4 to 16 rows");
}

TEST(CatalogueLimits, TheLargestBoardALoaderAcceptsFitsTheFastSearch) {
    // The grid carries a one-cell border on every side.
    EXPECT_TRUE(rules::MaskedPathSearch::Fits(CatalogueLoader::kMaxWidth + 2, CatalogueLoader::kMaxHeight + 2));
}

}  // namespace
