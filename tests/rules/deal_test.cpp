// The deal of a new board's types: pairs drawn under the cap on each type (relaxed only where the deck
// could never be filled), then mixed, with every draw taken in the game's order; the deck's places on
// the board, and a whole new board.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "board/rules/connection.h"
#include "board/rules/new_board.h"
#include "board/rules/type_deck.h"
#include "rules_board.h"

using rules::TypeDeck;

namespace {

std::map<int, int> Counts(const std::vector<int>& deck) {
    std::map<int, int> counts;
    for (int v : deck) ++counts[v];
    return counts;
}

struct CapCase {
    int pairs, types, rulesCap, fillableCap;
};

TEST(TypeDeckCap, RelaxesOnlyWhereTheDeckCannotFill) {
    const CapCase cases[] = {
        {3, 8, 1, 1},                         // more types than pairs
        {10, 6, 4, 4},                        // fillable as the rules stand
        {12, 6, 0, 2},                        // P = 2T
        {7, 6, 1, 2},                         // P = T + 1
        {100, 36, 28, 28}, {100, 100, 0, 0},  // exactly one pair per type
        {101, 100, 1, 2},
    };
    std::mt19937 rng(5);
    for (const CapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pairs << " pairs, " << c.types << " types");
        EXPECT_EQ(TypeDeck::RepetitionCap(c.pairs, c.types), c.rulesCap);
        EXPECT_EQ(TypeDeck::FillableCap(c.pairs, c.types), c.fillableCap);
        const auto deck = TypeDeck::Deal(2 * c.pairs, c.types, rules_testing::SeededDraw(rng));
        ASSERT_EQ(deck.size(), static_cast<size_t>(2 * c.pairs));
        for (auto [type, count] : Counts(deck)) {
            EXPECT_EQ(count % 2, 0);
            EXPECT_LE(count, 2 * (c.fillableCap / 2 + 1));
        }
    }
}

struct DeckCase {
    const char* name;
    int cells, types;
    int maxPerType;    // no type holds more tiles
    int exactPerType;  // 0, or every type holds exactly this many
};

TEST(TypeDeckDeal, KeepsEachTypeUnderItsCap) {
    const DeckCase cases[] = {
        {"ManyTypesGiveEveryPairItsOwnType", 6, 8, 2, 2},
        {"SixTypesOnFiveByFourStayUnderTheCap", 20, 6, 6, 0},  // cap 10 mod 6 = 4: 0, 2 or 4 may grow
        {"SixTypesOnSixByFourFillByRelaxingTheCap", 24, 6, 4, 4},
    };
    for (const DeckCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::mt19937 rng(seed);
            const auto deck = TypeDeck::Deal(c.cells, c.types, rules_testing::SeededDraw(rng));
            ASSERT_EQ(deck.size(), static_cast<size_t>(c.cells));
            const auto counts = Counts(deck);
            for (auto [type, count] : counts) {
                EXPECT_GE(type, 0);
                EXPECT_LT(type, c.types);
                EXPECT_EQ(count % 2, 0);
                EXPECT_LE(count, c.maxPerType);
                if (c.exactPerType) {
                    EXPECT_EQ(count, c.exactPerType);
                }
            }
        }
    }
}

TEST(TypeDeckDeal, DrawsEachPairThenMixesWithTwoPlacesASwap) {
    // Scripted draws: the pairs' types, a redraw when a type is over its cap, then two places for each
    // of the n swaps. Each drawn type goes to both ends of the deck.
    std::vector<std::pair<int, int>> asked;
    std::vector<int> answers = {0, 0, 1, 2};  // 3 pairs of 8 types (cap 1): the second 0 is drawn again
    answers.insert(answers.end(), 12, 0);     // every swap trades place 0 with itself
    size_t next = 0;
    const rules::Draw draw = [&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return answers.at(next++);
    };
    EXPECT_EQ(TypeDeck::Deal(6, 8, draw), (std::vector<int>{2, 1, 0, 0, 1, 2}));
    ASSERT_EQ(next, answers.size());
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(asked[k], (std::pair<int, int>{0, 8}));
    for (size_t k = 4; k < asked.size(); ++k) EXPECT_EQ(asked[k], (std::pair<int, int>{0, 6}));
}

TEST(TypeDeckDeal, NoTypesOrNoPairGiveAnEmptyDeckAndDrawNothing) {
    int draws = 0;
    const rules::Draw draw = [&](int, int) { return ++draws, 0; };
    EXPECT_TRUE(TypeDeck::Deal(16, 0, draw).empty());
    EXPECT_TRUE(TypeDeck::Deal(1, 5, draw).empty());
    EXPECT_TRUE(TypeDeck::Deal(0, 5, draw).empty());
    EXPECT_EQ(draws, 0);
}

}  // namespace

namespace {

TEST(PlaceDeck, RowsBottomToTopEachRightToLeftInDeckOrder) {
    const std::vector<rules::Tile> tiles = rules::PlaceDeck(3, 2, {10, 11, 12, 13, 14, 15});
    const std::vector<rules::Tile> expected = {{3, 1, 10, false}, {2, 1, 11, false}, {1, 1, 12, false},
                                               {3, 2, 13, false}, {2, 2, 14, false}, {1, 2, 15, false}};
    EXPECT_EQ(tiles, expected);
    EXPECT_TRUE(rules::PlaceDeck(3, 2, {}).empty());
}

TEST(SortReadingOrder, TopRowFirstThenLeftToRightWithGoneTilesLast) {
    std::vector<rules::Tile> tiles = {{2, 1, 0, false}, {1, 1, 1, true}, {1, 1, 2, false}, {3, 2, 3, false}};
    rules::SortReadingOrder(tiles);
    EXPECT_EQ(tiles, (std::vector<rules::Tile>{{3, 2, 3, false}, {1, 1, 2, false}, {2, 1, 0, false}, {1, 1, 1, true}}));
}

TEST(NewBoard, EveryBoardIsDealtFullInReadingOrderWithAPair) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> width(1, 20), height(1, 16), types(1, 60);
    for (int n = 0; n < 200; ++n) {
        int w = width(rng), h = height(rng);
        if ((w * h) % 2) ++w;
        const rules::Board board = rules::NewBoard(w, h, types(rng), 100, rules_testing::SeededDraw(rng));
        ASSERT_EQ(board.tiles.size(), static_cast<size_t>(w * h)) << "board " << n;
        for (size_t i = 0; i < board.tiles.size(); ++i) {
            const rules::Tile& t = board.tiles[i];
            ASSERT_EQ(board.TypeAt(t.posX, t.posY), t.cellType);
            if (i > 0) {
                ASSERT_TRUE(rules::ReadsBefore(board.tiles[i - 1], t)) << "board " << n;
            }
        }
        ASSERT_TRUE(rules::AnyPairPlain(board)) << "board " << n;
    }
    EXPECT_TRUE(rules::NewBoard(3, 3, 8, 100, rules_testing::SeededDraw(rng)).tiles.empty());  // odd
    EXPECT_TRUE(rules::NewBoard(-4, 2, 8, 100, rules_testing::SeededDraw(rng)).cellTypes.empty());
    EXPECT_TRUE(rules::NewBoard(4, 4, 0, 100, rules_testing::SeededDraw(rng)).tiles.empty());
}

}  // namespace
