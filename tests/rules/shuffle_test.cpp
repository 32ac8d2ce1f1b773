// The shuffle of a dead board: tiles keep their cells and trade types until a pair connects, with the
// top pair made to match when the passes run out.
#include "board/rules/shuffle.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "board/rules/connection.h"
#include "board/rules/type_deck.h"
#include "rules_board.h"

using rules_testing::FromRows;

namespace {

std::map<int, int> TypeCounts(const rules::Board& board) {
    std::map<int, int> counts;
    for (const rules::Tile& t : board.tiles)
        if (!t.gone) ++counts[t.cellType];
    return counts;
}

std::vector<std::pair<int, int>> Cells(const rules::Board& board) {
    std::vector<std::pair<int, int>> cells;
    for (const rules::Tile& t : board.tiles) cells.emplace_back(t.posX, t.posY);
    return cells;
}

TEST(AnyPair, EmptyBoardHasNothingToShuffleAndCrossedPairsAreDead) {
    EXPECT_TRUE(rules::AnyPair(FromRows({"..", ".."})));
    EXPECT_TRUE(rules::AnyPairPlain(FromRows({"..", ".."})));
    EXPECT_FALSE(rules::AnyPair(FromRows({"01", "10"})));
    EXPECT_FALSE(rules::AnyPairPlain(FromRows({"01", "10"})));
}

TEST(ShuffleTypes, DrawsOncePerPlaceFromTheEndAndSkipsGoneTiles) {
    rules::Board board = FromRows({"0123"});
    board.tiles[1].gone = true;  // the 1 keeps its type; its place still takes a draw
    std::vector<std::pair<int, int>> asked;
    const std::vector<int> answers = {1, 0, 0};  // place 3 with 1 (gone: no trade), 2 with 0, 1 with 0
    size_t next = 0;
    rules::ShuffleTypes(board, [&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return answers.at(next++);
    });
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));
    std::vector<int> types;
    for (const rules::Tile& t : board.tiles) types.push_back(t.cellType);
    EXPECT_EQ(types, (std::vector<int>{2, 1, 0, 3}));
}

TEST(ShuffleUntilPair, ABoardNoShuffleCanSaveStillEnds) {
    // Two lone tiles of different types (never dealt by the game, but the shuffle must not spin on it),
    // a single tile, and no tile at all.
    std::mt19937 rng(1);
    for (const auto& rows : {std::vector<std::string>{"0..1"}, {"..2."}, {"...."}}) {
        rules::Board board = FromRows(rows);
        const rules::Board before = board;
        rules::ShuffleUntilPair(board, 100, rules_testing::SeededDraw(rng));
        EXPECT_EQ(TypeCounts(board), TypeCounts(before));
    }
}

TEST(ShuffleUntilPair, ManyTypesOnAFullBoardStillEndWithAPair) {
    // A full board of a hundred types, one pair each, comes out dead often; whatever the tries give, the
    // shuffle ends with a pair and every type keeps its count.
    rules::Board board = rules::Board::Empty(22, 12);
    for (int r = 10; r >= 1; --r)
        for (int c = 1; c <= 20; ++c) {
            const int type = c <= 10 ? (c - 1) + 10 * (r - 1) : (c - 11) + 10 * (r % 10);
            board.tiles.push_back({c, r, type, false});
            board.SetType(c, r, type);
        }
    ASSERT_FALSE(rules::AnyPairPlain(board));
    const auto before = TypeCounts(board);
    std::mt19937 rng(3);
    rules::ShuffleUntilPair(board, 100, rules_testing::SeededDraw(rng));
    EXPECT_TRUE(rules::AnyPairPlain(board));
    EXPECT_EQ(TypeCounts(board), before);
}

TEST(ShuffleUntilPair, AfterItsPassesTheTopTwoTilesAreMadeToMatch) {
    // With a single pass a third of the shuffles of the crossed board stay dead; those are finished by
    // giving the two top tiles one type, trading with another tile so each type keeps two tiles.
    int rescued = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        rules::Board board = FromRows({"01", "10"});
        rules::ShuffleUntilPair(board, 1, rules_testing::SeededDraw(rng));
        ASSERT_TRUE(rules::AnyPairPlain(board)) << "seed " << seed;
        EXPECT_EQ(TypeCounts(board), (std::map<int, int>{{0, 2}, {1, 2}}));
        if (board.tiles[0].cellType == board.tiles[1].cellType) ++rescued;
    }
    EXPECT_GT(rescued, 0);
}

struct TopPairCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<int> expected;  // the types in list order afterwards
};

TEST(MakeTopPairMatch, TradesWithTheFirstPartnerOfTheFirstTileElseOfTheSecond) {
    const TopPairCase cases[] = {
        // The second top tile takes the type of the first by trading with the first other 0.
        {"PartnerOfTheFirst", {"01", "21", "02"}, {0, 0, 2, 1, 1, 2}},
        // No other 0: the first top tile trades with the other 1 instead.
        {"PartnerOfTheSecond", {"01", "21", "32"}, {1, 1, 2, 0, 3, 2}},
        {"AlreadyMatching", {"00", "12"}, {0, 0, 1, 2}},
        {"NoPartnerAtAll", {"01", "23"}, {0, 1, 2, 3}},
    };
    for (const TopPairCase& c : cases) {
        SCOPED_TRACE(c.name);
        rules::Board board = FromRows(c.rows);
        rules::MakeTopPairMatch(board);
        std::vector<int> types;
        for (const rules::Tile& t : board.tiles) types.push_back(t.cellType);
        EXPECT_EQ(types, c.expected);
    }
}

TEST(ShuffleProperties, DealtAndShuffledBoardsKeepCountsAndCellsAndHoldAPair) {
    // Boards dealt as the game deals them, full and with holes, many types or few: the shuffle moves no
    // tile, keeps each animal's count, and leaves a pair to take.
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> width(1, 20), height(1, 16), types(1, 60);
    std::uniform_real_distribution<double> holes(0.0, 0.5), unit(0.0, 1.0);
    for (int n = 0; n < 300; ++n) {
        int w = width(rng), h = height(rng);
        if ((w * h) % 2) ++w;
        const rules::Draw draw = rules_testing::SeededDraw(rng);
        const std::vector<int> deck = rules::TypeDeck::Deal(w * h, types(rng), draw);
        rules::Board board = rules::Board::Empty(w + 2, h + 2);
        size_t next = 0;
        for (int r = h; r >= 1; --r)
            for (int c = 1; c <= w; ++c) {
                const int type = deck[next++];
                board.tiles.push_back({c, r, type, false});
                board.SetType(c, r, type);
            }
        if (n % 2) {  // a board in play: some pairs are gone (their cells empty), the map following
            const double p = holes(rng);
            std::map<int, int> seen;
            std::map<int, bool> dropping;  // per type: whether its current pair goes
            std::vector<rules::Tile> kept;
            for (const rules::Tile& t : board.tiles) {
                if (seen[t.cellType]++ % 2 == 0) dropping[t.cellType] = unit(rng) < p;
                if (dropping[t.cellType])
                    board.SetType(t.posX, t.posY, -1);
                else
                    kept.push_back(t);
            }
            board.tiles = kept;
        }
        const auto counts = TypeCounts(board);
        const auto cells = Cells(board);
        rules::ShuffleUntilPair(board, 100, draw);
        const std::string label = "board " + std::to_string(n);
        ASSERT_EQ(TypeCounts(board), counts) << label;
        ASSERT_EQ(Cells(board), cells) << label;
        ASSERT_TRUE(rules::AnyPairPlain(board)) << label;
    }
}

}  // namespace
