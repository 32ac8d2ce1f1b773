// The board as its rules state it, computed here independently of the board's own code: the grid's cell
// centres, and the deal (pairs drawn under the repetition cap, mixed, placed bottom row first from the
// right).
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "board_fixture.h"
#include "engine/random.h"

using board_testing::BoardScene;

namespace {

// The cell centre: tiles 0.95 of their size apart, the inner board centred on the origin, in floats.
engine::Vec2 RuleCentre(float cellWidth, float cellHeight, int width, int height, int c, int r) {
    const float x = cellWidth * (static_cast<float>(c) - static_cast<float>(width - 2) * 0.5f - 0.5f) * 0.95f;
    const float y = cellHeight * (static_cast<float>(r) - static_cast<float>(height - 2) * 0.5f - 0.5f) * 0.95f;
    return {x, y};
}

TEST(BoardRules, EveryGridCellSitsOnItsCentreAndEveryTileOnItsCell) {
    BoardScene scene(8, 4, {600, 900});
    scene.Init(6, 8);
    GameController& gc = *scene.controller;
    ASSERT_EQ(gc.cellWidth, 92.0f);
    ASSERT_EQ(gc.cellHeight, 112.0f);
    ASSERT_EQ(gc.cellDatas.size(), 8u);
    for (int c = 0; c < gc.width; ++c) {
        ASSERT_EQ(gc.cellDatas[static_cast<size_t>(c)].size(), 10u);
        for (int r = 0; r < gc.height; ++r) {
            const CellData& cell = gc.cellDatas[static_cast<size_t>(c)][static_cast<size_t>(r)];
            const engine::Vec2 centre = RuleCentre(92, 112, 8, 10, c, r);
            EXPECT_EQ(cell.posWord, engine::Vec3(centre.x, centre.y, 0.0f)) << c << "," << r;
        }
    }
    // The worked values of the rules: columns 1 and 6, rows 1 and 8, the border column.
    EXPECT_FLOAT_EQ(gc.cellDatas[1][1].posWord.x, -218.5f);
    EXPECT_FLOAT_EQ(gc.cellDatas[6][1].posWord.x, 218.5f);
    EXPECT_NEAR(gc.cellDatas[1][1].posWord.y, -372.4f, 0.01f);
    EXPECT_NEAR(gc.cellDatas[1][8].posWord.y, 372.4f, 0.01f);
    EXPECT_NEAR(gc.cellDatas[0][1].posWord.x, -305.9f, 0.01f);
    for (const auto& tile : gc.cellItems) {
        const CellData& cell = gc.cellDatas[static_cast<size_t>(tile->posX)][static_cast<size_t>(tile->posY)];
        EXPECT_EQ(tile->gameObject()->transform.localPosition, cell.posWord);
    }
}

// The deal as the rules give it, drawing from the same generator.
std::vector<int> RuleDeck(int n, int types) {
    const int pairs = n / 2;
    const int cap = types > pairs ? 1 : pairs % types;
    std::deque<int> list;
    std::map<int, int> counts;
    for (int p = 0; p < pairs; ++p) {
        int v = engine::Random::Range(0, types);
        while (counts[v] > cap) v = engine::Random::Range(0, types);
        counts[v] += 2;
        list.push_back(v);
        list.push_front(v);
    }
    std::vector<int> deck(list.begin(), list.end());
    for (int k = 0; k < n; ++k) {
        const int i = engine::Random::Range(0, n);
        const int j = engine::Random::Range(0, n);
        std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(j)]);
    }
    return deck;
}

struct DealCase {
    int innerW, innerH, types;
};

TEST(BoardRules, TheDealFollowsItsRule) {
    // Sizes whose deck the rules' own cap can fill: more types than pairs, and a cap of two.
    const DealCase cases[] = {{4, 3, 8}, {4, 3, 4}, {6, 4, 10}, {2, 2, 3}};
    for (const DealCase& d : cases) {
        int compared = 0;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << d.innerW << "x" << d.innerH << ", " << d.types << " types, seed " << seed);
            BoardScene scene(d.types, seed);
            GameController& gc = *scene.controller;
            gc.width = d.innerW + 2;
            gc.height = d.innerH + 2;
            engine::Random::Seed(seed);
            const std::vector<int> deck = RuleDeck(d.innerW * d.innerH, d.types);
            engine::Random::Seed(seed);
            gc.GenMap();
            ASSERT_EQ(gc.cellItems.size(), deck.size());
            // A dealt board without a pair is reshuffled at once; only the others show the deal itself.
            bool dealt = true;
            size_t k = 0;
            for (int r = 1; r <= d.innerH; ++r)
                for (int c = d.innerW; c >= 1; --c, ++k) {
                    const CellItem* tile = gc.cellItems[k].get();
                    EXPECT_EQ(tile->posX, c);
                    EXPECT_EQ(tile->posY, r);
                    if (tile->cellType != deck[k]) dealt = false;
                }
            if (!dealt) {
                EXPECT_TRUE(gc.CheckAnswerPlain());
                continue;
            }
            ++compared;
        }
        EXPECT_GT(compared, 6);
    }
}

TEST(BoardRules, EveryTypeOfTheDealHasAnEvenCountWithinItsCap) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        BoardScene scene(4, seed);
        scene.Init(4, 3);  // 6 pairs of 4 types: cap 2, so at most four tiles of a type
        std::map<int, int> counts = board_testing::TypeCounts(*scene.controller);
        for (auto [type, count] : counts) {
            EXPECT_EQ(count % 2, 0);
            EXPECT_LE(count, 4);
        }
    }
}

}  // namespace
