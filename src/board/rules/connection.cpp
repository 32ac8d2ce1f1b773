// The plain search walks cells with fresh lists exactly as the rules state; Connect and AnyPair answer
// identically through the bit-mask form when it applies.
#include "board/rules/connection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/rules/masked_path_search.h"

namespace rules {

// Two tiles on one cell differ by 0 and diagonal ones share no axis, so both cases answer false.
bool CheckNearby(Cell first, Cell second) {
    if (first.posX == second.posX) return std::abs(first.posY - second.posY) == 1;
    if (first.posY == second.posY) return std::abs(first.posX - second.posX) == 1;
    return false;
}

float Distance(Cell first, Cell second) {
    const float dx = static_cast<float>(first.posX - second.posX);
    const float dy = static_cast<float>(first.posY - second.posY);
    return std::sqrt(dx * dx + dy * dy);
}

// When to and from are the same cell, the first branch skips that only cell and returns true
// without reading the map. ConnectPlain needs this where one cell lies in both lists: its middle
// segment then has length 0.
bool CheckPathLine(const Board& board, Cell to, Cell from) {
    if (to.posX == from.posX) {
        const int lo = std::min(to.posY, from.posY);
        const int hi = std::max(to.posY, from.posY);
        for (int r = lo; r <= hi; ++r)
            if (r != to.posY && !board.IsEmpty(to.posX, r)) return false;
        return true;
    }
    if (to.posY == from.posY) {
        const int lo = std::min(to.posX, from.posX);
        const int hi = std::max(to.posX, from.posX);
        for (int c = lo; c <= hi; ++c)
            if (c != to.posX && !board.IsEmpty(c, to.posY)) return false;
        return true;
    }
    return false;
}

// A ray ends at the first cell that is not empty, and from itself is never listed. The order of
// the four loops settles ties in ConnectPlain, and IndexInRow and IndexInColumn in the masked
// search compute the same list positions, so the order must change in both places or neither.
std::vector<Cell> CellsEnableFromCell(const Board& board, Cell from) {
    std::vector<Cell> cells;
    auto take = [&](int x, int y) {
        if (!board.IsEmpty(x, y)) return false;
        cells.push_back({x, y});
        return true;
    };
    for (int c = from.posX + 1; c <= board.width - 1; ++c)
        if (!take(c, from.posY)) break;
    for (int c = from.posX - 1; c >= 0; --c)
        if (!take(c, from.posY)) break;
    for (int r = from.posY + 1; r <= board.height - 1; ++r)
        if (!take(from.posX, r)) break;
    for (int r = from.posY - 1; r >= 0; --r)
        if (!take(from.posX, r)) break;
    return cells;
}

std::optional<Link> ConnectPlain(const Board& board, const Tile& first, const Tile& second) {
    if (first.gone || second.gone) return std::nullopt;
    if (first.cellType != second.cellType) return std::nullopt;
    const Cell A{first.posX, first.posY};
    const Cell B{second.posX, second.posY};
    if (CheckNearby(A, B)) return Link{true, A, B};
    const std::vector<Cell> L1 = CellsEnableFromCell(board, A);
    const std::vector<Cell> L2 = CellsEnableFromCell(board, B);
    // The shortest middle segment wins; ties keep the first pair met.
    float best = static_cast<float>(board.width * board.height);
    const Cell* bestP = nullptr;
    const Cell* bestQ = nullptr;
    for (const Cell& p : L1) {
        for (const Cell& q : L2) {
            // CheckPathLine does not look at p, which is known to be empty because it comes from
            // L1.
            if (!CheckPathLine(board, p, q)) continue;
            const float d = Distance(p, q);
            // The strict comparison keeps the first pair on a tie. On a 5 by 3 board holding only
            // tiles at (1,1), (2,1) and (3,1), joining the outer two starts with best at 15; (1,2)
            // to (3,2) lowers it to 2, and the later (1,0) to (3,0), also 2, changes nothing.
            if (d < best) {
                best = d;
                bestP = &p;
                bestQ = &q;
            }
        }
    }
    if (!bestP) return std::nullopt;
    return Link{false, *bestP, *bestQ};
}

namespace {

// The fast answer for one pair through a search already made for the board, else the plain one.
std::optional<Link> ConnectWith(MaskedPathSearch* search, const Board& board, const Tile& first, const Tile& second) {
    // CheckPath compares types but does not look at gone, so removed tiles have to be turned away
    // before it is asked.
    if (first.gone || second.gone) return std::nullopt;
    if (first.cellType != second.cellType) return std::nullopt;
    if (search) {
        const MaskedPathSearch::PathAnswer answer = search->CheckPath(first, second);
        if (answer.kind == MaskedPathSearch::PathAnswer::Kind::Connected) return answer.link;
        if (answer.kind == MaskedPathSearch::PathAnswer::Kind::NotConnected) return std::nullopt;
    }
    return ConnectPlain(board, first, second);
}

}  // namespace

std::optional<Link> ConnectSameType(const Board& board, const Tile& first, const Tile& second) {
    if (!MaskedPathSearch::Fits(board)) return ConnectPlain(board, first, second);
    MaskedPathSearch search(board);
    return ConnectWith(&search, board, first, second);
}

// Only an empty list gives true without a pair; a list whose tiles are all gone gives false.
bool AnyPairPlain(const Board& board) {
    if (board.tiles.empty()) return true;
    const std::size_t count = board.tiles.size();
    // j starts past i because a tile paired with itself would find its own ray cells in both lists
    // and count as joined.
    for (std::size_t i = 0; i + 1 < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (ConnectPlain(board, board.tiles[i], board.tiles[j])) return true;
    return false;
}

bool AnyPair(const Board& board) {
    if (board.tiles.empty()) return true;
    if (MaskedPathSearch::Fits(board)) {
        MaskedPathSearch search(board);
        // The condition tests whether there is an answer, not whether it is true: a definite false
        // is returned as well, and only a declined search goes on to the plain loop.
        if (std::optional<bool> answer = search.AnyPairConnects()) return *answer;
    }
    return AnyPairPlain(board);
}

// One search serves all the pairs, so masks built for one pair are reused for the next. Unlike
// AnyPair, an empty list gives no result here.
std::optional<Pair> FirstPair(const Board& board) {
    std::optional<MaskedPathSearch> search;
    if (MaskedPathSearch::Fits(board)) search.emplace(board);
    const std::size_t count = board.tiles.size();
    // Written as i + 1 < count because count - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (std::optional<Link> link = ConnectWith(search ? &*search : nullptr, board, board.tiles[i],
                                                       board.tiles[j]))
                return Pair{i, j, *link};
    return std::nullopt;
}

}  // namespace rules
