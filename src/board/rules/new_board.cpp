/*
 * Builds a starting board: a dealt deck is laid on the inner cells, leaving a ring one cell wide
 * empty around them, and is shuffled when no pair connects. Tiles and map both hold the types, so
 * the map is filled before the first connection test and written again after a shuffle.
 */
#include "board/rules/new_board.h"

#include <algorithm>
#include <cstddef>

#include "board/rules/connection.h"
#include "board/rules/shuffle.h"
#include "board/rules/type_deck.h"

namespace rules {

// With a 3 by 2 interior, deck[0] goes to (3,1), deck[2] to (1,1) and deck[3] to (3,2); a short
// deck leaves the remaining cells without tiles.
std::vector<Tile> PlaceDeck(int innerWidth, int innerHeight, const std::vector<int>& deck) {
    std::vector<Tile> tiles;
    std::size_t next = 0;
    for (int r = 1; r <= innerHeight; ++r)
        for (int c = innerWidth; c >= 1; --c) {
            if (next >= deck.size()) return tiles;
            tiles.push_back({c, r, deck[next++], false});
        }
    return tiles;
}

void SortReadingOrder(std::vector<Tile>& tiles) {
    std::stable_sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) {
        // Gone tiles go last and compare as equal, so the stable sort keeps their order.
        if (a.gone || b.gone) return !a.gone && b.gone;
        return ReadsBefore(a, b);
    });
}

namespace {

// A free shuffle when no pair connects; the map shows the types the tiles took.
void ShuffleIfDead(Board& board, int shuffleAttempts, const Draw& draw) {
    if (AnyPair(board)) return;
    ShuffleUntilPair(board, shuffleAttempts, draw);
    for (const Tile& tile : board.tiles)
        if (!tile.gone && board.OnMap(tile.posX, tile.posY)) board.SetType(tile.posX, tile.posY, tile.cellType);
}

}  // namespace

Board NewBoard(int innerWidth, int innerHeight, int types, int shuffleAttempts, const Draw& draw) {
    const int width = innerWidth + 2;
    const int height = innerHeight + 2;
    // A 3 by 3 interior gives 5 * 5 = 25, an odd number of cells that cannot all be paired, so the
    // board comes back without tiles.
    if ((width * height) % 2 != 0 || innerWidth < 0 || innerHeight < 0) {
        Board none;
        none.width = width;
        none.height = height;
        return none;
    }
    Board board = Board::Empty(width, height);
    const std::vector<int> deck = TypeDeck::Deal(innerWidth * innerHeight, types, draw);
    board.tiles = PlaceDeck(innerWidth, innerHeight, deck);
    for (const Tile& tile : board.tiles) board.SetType(tile.posX, tile.posY, tile.cellType);
    ShuffleIfDead(board, shuffleAttempts, draw);  // in the order the tiles were placed
    SortReadingOrder(board.tiles);
    // Sorting moves no tile on the map, so this shuffles only if the first call left no pair.
    ShuffleIfDead(board, shuffleAttempts, draw);
    return board;
}

}  // namespace rules
