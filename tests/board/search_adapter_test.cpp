// The controller's searches hand the rules the board as it stands: on random boards (the map in step
// with the tiles and out of step, as for a moment after a slide) every adapter answers as the core does
// on the controller's own view, and the line's points are the map's cells, centres included.
#include <gtest/gtest.h>

#include <random>

#include "board/rules/connection.h"
#include "board_fixture.h"

using board_testing::BoardScene;

namespace {

TEST(SearchAdapters, AnswerAsTheCoreOnTheControllersView) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> width(1, 20), height(1, 16), types(1, 6);
    std::uniform_real_distribution<double> density(0.05, 1.0), unit(0.0, 1.0);
    BoardScene scene;
    GameController& gc = *scene.controller;
    for (int n = 0; n < 60; ++n) {
        const int t = types(rng);
        const double d = density(rng);
        std::uniform_int_distribution<int> type(0, t - 1);
        scene.LayoutTypes(width(rng), height(rng), [&](int, int) { return unit(rng) < d ? type(rng) : -1; });
        if (n % 3 == 2)
            for (auto& column : gc.cellDatas)
                for (CellData& cell : column)
                    if (unit(rng) < 0.08) cell.cellType = cell.cellType == -1 ? 9 : -1;
        const rules::Board view = gc.BoardView();
        const std::string label = "board " + std::to_string(n);
        ASSERT_EQ(gc.CheckAnswer(), rules::AnyPair(view)) << label;
        ASSERT_EQ(gc.CheckAnswerPlain(), rules::AnyPairPlain(view)) << label;
        const auto& items = gc.cellItems;
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = 0; j < items.size(); ++j) {
                if (i == j) continue;
                const auto path = gc.CheckPath(items[i].get(), items[j].get());
                const auto link = rules::Connect(view, view.tiles[i], view.tiles[j]);
                ASSERT_EQ(path.has_value(), link.has_value()) << label;
                ASSERT_EQ(path, gc.CheckPathPlain(items[i].get(), items[j].get())) << label;
                if (!path || link->nearby) continue;
                const CellData& p =
                    gc.cellDatas[static_cast<size_t>(link->first.posX)][static_cast<size_t>(link->first.posY)];
                const CellData& q =
                    gc.cellDatas[static_cast<size_t>(link->second.posX)][static_cast<size_t>(link->second.posY)];
                ASSERT_EQ(*path, (GameController::Path{p, q})) << label;
            }
    }
}

TEST(SearchAdapters, TwoTilesOnOneCellFallBackToThePlainAnswer) {
    BoardScene scene;
    scene.Layout({"0..", "..."});
    scene.Place(0, 1, 2);  // a second tile on the same cell
    EXPECT_EQ(scene.controller->CheckAnswer(), scene.controller->CheckAnswerPlain());
    EXPECT_TRUE(scene.controller->CheckAnswer());
}

}  // namespace
