// The bit-mask search must answer exactly as the plain one, the chosen line included, on many random
// boards: dense and sparse, small and at the width limit of the masks, with the occupancy map in step
// with the tiles and out of step (as it is for a moment after a removal or a slide).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board_fixture.h"

using board_testing::BoardScene;
using board_testing::Points;

namespace {

struct RandomBoard {
    int innerW, innerH;
    int types;
    double density;
    bool outOfStep;
};

void Fill(BoardScene& scene, const RandomBoard& shape, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> type(0, shape.types - 1);
    scene.LayoutTypes(shape.innerW, shape.innerH, [&](int, int) { return unit(rng) < shape.density ? type(rng) : -1; });
    if (!shape.outOfStep) return;
    // Disturb the map: some tiles' cells read empty, some empty cells read occupied.
    for (auto& column : scene.controller->cellDatas)
        for (CellData& cell : column)
            if (unit(rng) < 0.08) cell.cellType = cell.cellType == -1 ? 9 : -1;
}

void ExpectSameAnswers(BoardScene& scene, const std::string& label) {
    GameController& gc = *scene.controller;
    ASSERT_EQ(gc.CheckAnswer(), gc.CheckAnswerPlain()) << label;
    const auto& items = gc.cellItems;
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = 0; j < items.size(); ++j) {
            if (i == j || items[i]->cellType != items[j]->cellType) continue;
            auto fast = gc.CheckPath(items[i].get(), items[j].get());
            auto plain = gc.CheckPathPlain(items[i].get(), items[j].get());
            ASSERT_EQ(fast.has_value(), plain.has_value()) << label << " pair " << i << "," << j;
            if (fast) {
                ASSERT_EQ(Points(*fast), Points(*plain)) << label << " pair " << i << "," << j;
                ASSERT_EQ(*fast, *plain) << label;  // the same cells, centres included
            }
        }
}

TEST(MaskedPathSearch, AgreesWithThePlainSearchOnRandomBoards) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> width(1, 20), height(1, 16), types(1, 6);
    std::uniform_real_distribution<double> density(0.05, 1.0);
    BoardScene scene;
    for (int n = 0; n < 400; ++n) {
        RandomBoard shape{width(rng), height(rng), types(rng), density(rng), n % 3 == 2};
        Fill(scene, shape, rng);
        ExpectSameAnswers(scene, "board " + std::to_string(n));
        if (HasFatalFailure()) return;
    }
}

TEST(MaskedPathSearch, AgreesOnCrowdedBoardsOfManyTypes) {
    // Crowded boards with several times as many types as cells: many of them have no pair left, which the
    // few-type boards above rarely give, so the dead-board answer is compared on both of its outcomes.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> width(2, 20), height(2, 16);
    std::uniform_real_distribution<double> density(0.7, 1.0), typesPerCell(1.5, 6.0);
    BoardScene scene;
    int dead = 0, live = 0;
    for (int n = 0; n < 300; ++n) {
        const int w = width(rng), h = height(rng);
        const int types = std::max(1, static_cast<int>(w * h * typesPerCell(rng)));
        RandomBoard shape{w, h, types, density(rng), n % 4 == 3};
        Fill(scene, shape, rng);
        ExpectSameAnswers(scene, "board " + std::to_string(n));
        if (HasFatalFailure()) return;
        (scene.controller->CheckAnswerPlain() ? live : dead) += 1;
    }
    EXPECT_GT(dead, 50);
    EXPECT_GT(live, 50);
}

TEST(MaskedPathSearch, AgreesAtTheMaskLimitsAndBeyond) {
    std::mt19937 rng(7);
    BoardScene scene;
    // 30 inner cells make 32 with the border, the widest a mask holds; 31 falls back to the plain form.
    const RandomBoard shapes[] = {{30, 30, 4, 0.3, false},
                                  {30, 4, 3, 0.6, true},
                                  {4, 30, 3, 0.5, false},
                                  {31, 3, 3, 0.5, false},
                                  {3, 31, 2, 0.4, true}};
    for (const RandomBoard& shape : shapes) {
        Fill(scene, shape, rng);
        ExpectSameAnswers(scene, std::to_string(shape.innerW) + "x" + std::to_string(shape.innerH));
        if (HasFatalFailure()) return;
    }
}

// A full 20 x 10 board with no removable pair: a hundred types, each on one pair of cells, the right
// half repeating the left half's types one row up (cyclically), so that no side of the ring holds a type
// twice and no neighbours match.
int DeadBoardType(int c, int r) {
    if (c <= 10) return (c - 1) + 10 * (r - 1);
    const int sourceRow = r % 10 + 1;
    return (c - 11) + 10 * (sourceRow - 1);
}

TEST(MaskedPathSearch, DeadFullBoardOfTwentyTypesAgrees) {
    // Along a row the type steps by 1, along a column by 3, modulo 20: ten tiles of each type and no pair.
    BoardScene scene(20);
    scene.LayoutTypes(20, 10, [](int c, int r) { return (c + 3 * r) % 20; });
    EXPECT_FALSE(scene.controller->CheckAnswerPlain());
    EXPECT_FALSE(scene.controller->CheckAnswer());
}

TEST(MaskedPathSearch, DeadFullBoardAndItsLiveVariantsAgree) {
    BoardScene scene;
    scene.LayoutTypes(20, 10, DeadBoardType);
    EXPECT_FALSE(scene.controller->CheckAnswerPlain());
    EXPECT_FALSE(scene.controller->CheckAnswer());
    // One change at a time brings a pair to life: a matching neighbour, a match along one side of the
    // ring, a corner tile that sees two sides.
    const struct {
        int c, r, type;
    } changes[] = {{2, 5, DeadBoardType(1, 5)},
                   {7, 10, DeadBoardType(3, 10)},
                   {20, 10, DeadBoardType(20, 3)},
                   {5, 5, DeadBoardType(6, 6)}};
    for (const auto& change : changes) {
        scene.LayoutTypes(20, 10, DeadBoardType);
        scene.At(change.c, change.r)->cellType = change.type;
        scene.controller->cellDatas[static_cast<size_t>(change.c)][static_cast<size_t>(change.r)].cellType =
            change.type;
        ExpectSameAnswers(scene, "change at " + std::to_string(change.c) + "," + std::to_string(change.r));
    }
}

TEST(MaskedPathSearch, TwoTilesOnOneCellFallBackToThePlainAnswer) {
    BoardScene scene;
    scene.Layout({"0..", "..."});
    CellItem* twin = scene.Place(0, 1, 2);  // a second tile on the same cell
    (void)twin;
    EXPECT_EQ(scene.controller->CheckAnswer(), scene.controller->CheckAnswerPlain());
    EXPECT_TRUE(scene.controller->CheckAnswer());
}

}  // namespace
