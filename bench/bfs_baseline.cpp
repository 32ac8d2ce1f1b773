// The textbook breadth-first connection test: states are (cell, direction) with the turns taken so far.
#include "bfs_baseline.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace {
// Both tables share the index d: 0 and 1 step along x, 2 and 3 along y. The same d is the
// direction kept in a State.
constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDy[4] = {0, 0, 1, -1};
constexpr int kMaxTurns = 2;
}  // namespace

bool BfsBaseline::Connects(const rules::Board& board, const rules::Tile& first, const rules::Tile& second) {
    if (first.gone || second.gone || first.cellType != second.cellType) return false;
    const int w = board.width, h = board.height;
    auto empty = [&](int x, int y) { return board.IsEmpty(x, y); };
    struct State {
        int x, y, dir, turns;
    };
    // Fewest turns with which each (cell, direction) has been reached.
    std::vector<int> best(static_cast<std::size_t>(w * h * 4), kMaxTurns + 1);
    std::deque<State> queue;
    // Leaving the first tile costs no turn whichever way the path goes, so up to four states start
    // with 0 turns.
    for (int d = 0; d < 4; ++d) {
        const int nx = first.posX + kDx[d], ny = first.posY + kDy[d];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        // The target is tested before emptiness, because its own cell holds a tile and would be
        // refused as blocked.
        if (nx == second.posX && ny == second.posY) return true;
        if (!empty(nx, ny)) continue;
        best[static_cast<std::size_t>((nx * h + ny) * 4 + d)] = 0;
        queue.push_back({nx, ny, d, 0});
    }
    while (!queue.empty()) {
        const State s = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            // A path going right, up, then right again has 0, 1 and 2 turns; one more change makes
            // 3 and is dropped.
            const int turns = s.turns + (d == s.dir ? 0 : 1);
            if (turns > kMaxTurns) continue;
            const int nx = s.x + kDx[d], ny = s.y + kDy[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            if (nx == second.posX && ny == second.posY) return true;
            if (!empty(nx, ny)) continue;
            // With h = 11, cell (2, 3) in direction 1 has slot (2 * 11 + 3) * 4 + 1 = 101.
            int& seen = best[static_cast<std::size_t>((nx * h + ny) * 4 + d)];
            if (seen <= turns) continue;
            seen = turns;
            // Going straight costs nothing: it goes to the front, so states leave in turn order.
            if (turns == s.turns)
                queue.push_front({nx, ny, d, turns});
            else
                queue.push_back({nx, ny, d, turns});
        }
    }
    return false;
}

bool BfsBaseline::AnyPair(const rules::Board& board) {
    const auto& items = board.tiles;
    // An empty board has no pair but answers true, so it is not reported as dead.
    if (items.empty()) return true;
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (Connects(board, items[i], items[j])) return true;
    return false;
}

int BfsBaseline::CountPairs(const rules::Board& board) {
    const auto& items = board.tiles;
    int count = 0;
    // Writing i + 1 < size() keeps the unsigned size from wrapping on an empty board, which counts
    // 0.
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (Connects(board, items[i], items[j])) ++count;
    return count;
}
