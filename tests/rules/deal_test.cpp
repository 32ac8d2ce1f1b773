// The deal of a new board's types: pairs drawn under the cap on each type (relaxed only where the deck
// could never be filled), then mixed, with every draw taken in the game's order.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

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
