// Building a level's board: geometry, tile size and centres, the type deck, tile placement and order.
#include <gtest/gtest.h>

#include <map>

#include "board/engine_draw.h"
#include "board/rules/new_board.h"
#include "board/rules/type_deck.h"
#include "board_fixture.h"
#include "engine/pool.h"
#include "engine/random.h"
#include "ui/ui_manager.h"

using board_testing::BoardScene;
using board_testing::TypeCounts;

namespace {

// With the default eight pictures, an inner 2 x 2 board becomes a 4 x 4 grid, because a ring of
// empty cells surrounds it on every side.
TEST(BoardGeneration, TwoByTwoHasItsBorderAndTwoPairs) {
    BoardScene scene;
    scene.Init(2, 2);
    GameController& gc = *scene.controller;
    EXPECT_EQ(gc.width, 4);
    EXPECT_EQ(gc.height, 4);
    ASSERT_EQ(gc.cellDatas.size(), 4u);
    int empty = 0;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            const CellData& cell = gc.cellDatas[static_cast<size_t>(c)][static_cast<size_t>(r)];
            EXPECT_EQ(cell.posX, c);
            EXPECT_EQ(cell.posY, r);
            const bool border = c == 0 || r == 0 || c == 3 || r == 3;
            if (border) {
                EXPECT_EQ(cell.cellType, -1);
            }
            // Inner cells are counted too, so 12 means 16 cells less 4 tiles; a hole in the inner
            // board would make it 13.
            if (cell.cellType == -1) ++empty;
        }
    EXPECT_EQ(empty, 12);
    EXPECT_EQ(gc.cellItems.size(), 4u);
    for (auto [type, count] : TypeCounts(gc)) EXPECT_EQ(count % 2, 0) << "type " << type;
}

// Nine cells cannot be split into pairs. The first board's tiles are gone after the refusal, and
// CheckAnswer holds with no tiles to match.
TEST(BoardGeneration, OddCellCountLogsErrorAndMakesNoTiles) {
    BoardScene scene;
    scene.Init(2, 2);
    // Only what the second Init logs may count towards the single expected line.
    scene.w.log().Clear();
    scene.Init(3, 3);
    ASSERT_EQ(scene.w.log().lines().size(), 1u);
    EXPECT_EQ(scene.w.log().lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(scene.w.log().lines()[0].text, "Error");
    EXPECT_TRUE(scene.controller->cellItems.empty());
    // The refusal comes after the new width is stored but before the grid is rebuilt, so width
    // reads 3 + 2 = 5 beside the old 4 columns.
    EXPECT_EQ(scene.controller->width, 5);
    EXPECT_EQ(scene.controller->cellDatas.size(), 4u);  // the last board's grid is left in place
    EXPECT_TRUE(scene.controller->CheckAnswer());
}

TEST(BoardGeneration, TilesAreDealtBottomRowFirstRightToLeftInDeckOrder) {
    // GenMap before sorting: the list holds the tiles as they were placed, and each took the next entry
    // of the deck. The same seed deals the same deck; with two types the top row of four always holds a
    // pair joined over the border, so no shuffle changes the dealt types.
    const unsigned seeds[] = {3, 11, 29};
    for (unsigned seed : seeds) {
        BoardScene scene(2);
        GameController& gc = *scene.controller;
        // GenMap takes its size from width and height, which include the border: 4 x 3 inner cells
        // give the 12 tiles expected below.
        gc.width = 4 + 2;
        gc.height = 3 + 2;
        engine::Random::Seed(seed);
        const std::vector<int> deck = rules::TypeDeck::Deal(12, 2, EngineDraw());
        // Deal and GenMap draw from the same global generator, so it is rewound here; otherwise
        // GenMap would start where the first deal stopped and build another deck.
        engine::Random::Seed(seed);
        gc.GenMap();
        ASSERT_EQ(gc.cellItems.size(), 12u);
        for (size_t k = 0; k < deck.size(); ++k) {
            CellItem* tile = gc.cellItems[k].get();
            // Entry 0 lands on column 4, row 1; entry 5 on column 4 - 1 = 3, row 1 + 1 = 2; entry
            // 11, the last, on column 1, row 3.
            const int column = 4 - static_cast<int>(k % 4);
            const int row = 1 + static_cast<int>(k / 4);
            EXPECT_EQ(tile->posX, column) << "tile " << k;
            EXPECT_EQ(tile->posY, row) << "tile " << k;
            EXPECT_EQ(tile->cellType, deck[k]) << "tile " << k;
            EXPECT_EQ(gc.cellDatas[static_cast<size_t>(column)][static_cast<size_t>(row)].cellType, deck[k]);
            EXPECT_EQ(tile->gameObject()->name, std::to_string(column) + std::to_string(row));
        }
    }
}

// -4 * 2 = -8 is even, so a test for an odd cell count would not catch this size; it has to be
// refused for being negative.
TEST(BoardGeneration, NegativeSizeIsRefusedWithoutACrash) {
    BoardScene scene;
    scene.Init(-4, 2);
    EXPECT_EQ(scene.w.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(scene.controller->cellItems.empty());
}

// A scene with zero types adds no sprites. Sixteen cells is a valid even count, so the error can
// only come from the lack of pictures.
TEST(BoardGeneration, NoPicturesLeavesTheBoardEmptyWithAnError) {
    BoardScene scene(0);
    scene.Init(4, 4);
    EXPECT_EQ(scene.w.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(scene.controller->cellItems.empty());
}

TEST(BoardGeneration, InitMapDealsTheBoardTheRulesDealFromTheSameSeed) {
    // Boards that often come out dead (many types on a full board) as well as few-type ones: the tiles,
    // their order and their types are the core's new board, draw for draw.
    const struct { int w, h, types; } shapes[] = {{8, 6, 12}, {20, 10, 40}, {4, 4, 2}, {10, 16, 100}};
    for (const auto& shape : shapes)
        for (unsigned seed = 1; seed <= 6; ++seed) {
            BoardScene scene(shape.types, seed, {1000, 1400});
            // Seeding again right before each deal starts both at the same draw, whatever building
            // the scene may have used up.
            engine::Random::Seed(seed);
            scene.Init(shape.w, shape.h);
            engine::Random::Seed(seed);
            // The controller's own shuffleAttempts is passed so that both sides work under the
            // same setting when a dealt board has to be reshuffled.
            const rules::Board expected = rules::NewBoard(shape.w, shape.h, shape.types,
                                                          scene.controller->shuffleAttempts, EngineDraw());
            EXPECT_EQ(scene.controller->BoardView().tiles, expected.tiles)
                << shape.w << "x" << shape.h << " seed " << seed;
            EXPECT_EQ(scene.controller->BoardView().cellTypes, expected.cellTypes);
        }
}

TEST(BoardGeneration, TilesStandOnTheirCellsInReadingOrderAndSomePairConnects) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        BoardScene scene(12, seed);
        scene.Init(8, 6);
        GameController& gc = *scene.controller;
        ASSERT_EQ(gc.cellItems.size(), 48u);
        for (size_t i = 0; i < gc.cellItems.size(); ++i) {
            CellItem* tile = gc.cellItems[i].get();
            if (i > 0) {
                CellItem* prev = gc.cellItems[i - 1].get();
                // Row 1 is the bottom, so reading order means falling rows, then rising columns:
                // tile 0 is at (1, 6), tile 7 at (8, 6), tile 8 at (1, 5). The comparison is
                // strict, so two tiles on one cell fail too.
                EXPECT_TRUE(prev->posY > tile->posY || (prev->posY == tile->posY && prev->posX < tile->posX));
            }
            EXPECT_EQ(gc.cellDatas[static_cast<size_t>(tile->posX)][static_cast<size_t>(tile->posY)].cellType,
                      tile->cellType);
            EXPECT_EQ(tile->gameObject()->parent(), scene.grid);
            // The fixture puts the Line object under the grid before any tile exists, so creation
            // order alone would start the tiles at index 1. Matching i shows that they have been
            // moved ahead of it.
            EXPECT_EQ(tile->gameObject()->GetSiblingIndex(), static_cast<int>(i));
            EXPECT_EQ(tile->itemImage->sprite, gc.sprites[static_cast<size_t>(tile->cellType)]);
            const engine::Vec2 centre = gc.GetPos(tile->posX, tile->posY);
            EXPECT_EQ(tile->gameObject()->transform.localPosition, engine::Vec3(centre.x, centre.y, 0));
        }
        EXPECT_TRUE(gc.CheckAnswerPlain());
    }
}

struct SizeCase {
    float rectW, rectH;
    int innerW, innerH;
    float cellWidth, cellHeight;
};

TEST(BoardGeometry, TileSizeFitsTheRectangle) {
    // In the first case height is the limit: 900 / 8 = 112.5 gives 112, and the width is 92 though
    // 600 / 6 would allow 100. In the second it is width: 600 / 6 = 100, and the height is 121
    // though 1000 / 8 would allow 125. Both tiles are about 1.21 times as tall as wide.
    const SizeCase cases[] = {
        {600, 900, 6, 8, 92, 112},
        {600, 1000, 6, 8, 100, 121},
    };
    for (const SizeCase& c : cases) {
        BoardScene scene(8, 1, {c.rectW, c.rectH});
        scene.Init(c.innerW, c.innerH);
        // Exact comparison works here because the sizes are whole numbers, which a float holds
        // exactly.
        EXPECT_EQ(scene.controller->cellWidth, c.cellWidth);
        EXPECT_EQ(scene.controller->cellHeight, c.cellHeight);
        for (auto& tile : scene.controller->cellItems)
            EXPECT_EQ(tile->gameObject()->transform.sizeDelta, (engine::Vec2{c.cellWidth, c.cellHeight}));
    }
}

TEST(BoardGeometry, CellCentresOverlapByFivePercent) {
    BoardScene scene;
    GameController& gc = *scene.controller;
    gc.width = 8;
    gc.height = 10;
    gc.cellWidth = 92;
    gc.cellHeight = 112;
    EXPECT_FLOAT_EQ(gc.GetPos(1, 1).x, -218.5f);
    EXPECT_FLOAT_EQ(gc.GetPos(6, 1).x, 218.5f);
    EXPECT_NEAR(gc.GetPos(1, 1).y, -372.4f, 0.01f);
    EXPECT_NEAR(gc.GetPos(1, 8).y, 372.4f, 0.01f);
    EXPECT_NEAR(gc.GetPos(0, 1).x, -305.9f, 0.01f);
}

// The numbers are joined without a separator, so (1, 12) and (11, 2) both become "112". A name
// does not identify a tile; posX and posY do.
TEST(BoardItems, CreateItemNamesTheTileByColumnThenRow) {
    BoardScene scene;
    // CreateItem sizes the tile from these fields, which Init would normally work out; no board is
    // built here.
    scene.controller->cellWidth = 146;
    scene.controller->cellHeight = 177;
    CellItem* a = scene.controller->CreateItem(3, 1, 12);
    CellItem* b = scene.controller->CreateItem(3, 11, 2);
    EXPECT_EQ(a->gameObject()->name, "112");
    EXPECT_EQ(b->gameObject()->name, "112");
    EXPECT_EQ(a->posX, 1);
    EXPECT_EQ(a->posY, 12);
    EXPECT_EQ(a->cellType, 3);
    EXPECT_EQ(a->gameObject()->transform.sizeDelta, (engine::Vec2{146, 177}));
}

TEST(BoardItems, ResetGivesEveryTileBackAndTheNextBoardReusesThem) {
    BoardScene scene;
    scene.Init(4, 4);
    // The raw pointers stay usable after Reset because the tiles go back to the pool switched off
    // and are not destroyed.
    std::vector<engine::GameObject*> first;
    for (auto& tile : scene.controller->cellItems) first.push_back(tile->gameObject());
    scene.controller->totalScore = 70;
    scene.controller->Reset();
    EXPECT_TRUE(scene.controller->cellItems.empty());
    EXPECT_EQ(scene.controller->totalScore, 0);
    EXPECT_EQ(engine::ObjectPool::FreeCount(*scene.cellPrefab), 16);
    for (auto* go : first) EXPECT_FALSE(go->activeSelf());
    scene.Init(4, 4);
    // The second board is the same size, so it uses up all 16 free tiles.
    EXPECT_EQ(engine::ObjectPool::FreeCount(*scene.cellPrefab), 0);
    for (auto& tile : scene.controller->cellItems) {
        EXPECT_TRUE(tile->gameObject()->activeSelf());
        // The search accepts any position, as the order in which the pool hands tiles out is not
        // part of the rule.
        EXPECT_NE(std::find(first.begin(), first.end(), tile->gameObject()), first.end());
    }
}

// Without the "Cell" entry no tile can be made. The failure is logged once, not once for each of
// the 16 cells, and the map must not record types for tiles that do not exist.
TEST(BoardItems, MissingTileTemplateLeavesAnEmptyBoard) {
    BoardScene scene;
    scene.pool->contents.clear();
    scene.Init(4, 4);
    EXPECT_TRUE(scene.controller->cellItems.empty());
    EXPECT_EQ(scene.w.log().Count(engine::LogLevel::Error), 1);
    for (auto& column : scene.controller->cellDatas)
        for (auto& cell : column) EXPECT_EQ(cell.cellType, -1);
}

TEST(BoardItems, GoHomeClearsTheBoardAndShowsTheLevelPage) {
    BoardScene scene;
    auto* pages = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    UIManager::Page game, level;
    game.name = "GamePage";
    level.name = "LevelPage";
    pages->pages = {game, level};
    // Starting on the game page makes the later check meaningful: currentPage has to change for
    // the test to pass.
    pages->ShowPage("GamePage", true);
    scene.Init(4, 4);
    scene.controller->GoHome();
    EXPECT_TRUE(scene.controller->cellItems.empty());
    EXPECT_EQ(pages->currentPage, "LevelPage");
}

TEST(BoardItems, ResetHidesTheLineAndClearsTheSelection) {
    BoardScene scene;
    scene.Init(4, 4);
    GameController& gc = *scene.controller;
    gc.firstSelected = gc.cellItems[0];
    // Any two points will do to show the line, so two border cells are used and no pair has to be
    // matched.
    gc.line->DrawLine({gc.cellDatas[0][0], gc.cellDatas[0][1]});
    ASSERT_TRUE(gc.line->line->gameObject()->activeSelf());
    gc.Reset();
    EXPECT_FALSE(gc.line->line->gameObject()->activeSelf());
    // The tile object lives on in the pool, so a selection that was kept would refer to a tile no
    // longer on the board.
    EXPECT_FALSE(gc.firstSelected);
}

}  // namespace
