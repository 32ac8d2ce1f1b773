// The connection search: whether two tiles of one type can be joined by at most three straight segments
// over empty cells, and which line is drawn. The plain form walks cells with fresh lists exactly as the
// rules state; CheckPath and CheckAnswer answer identically through the bit-mask form when it applies.
#include <cmath>

#include "board/game_controller.h"
#include "board/masked_path_search.h"

// Connects two tiles by listing the empty cells each one sees along its row and column, then
// looking for a cell from each list that a clear straight segment joins. Those two cells are the
// bends; OnPair puts the tiles themselves at the ends before drawing. Everything here reads
// cellDatas, where type -1 means empty and a place outside the grid counts as blocked, so the map
// must be current before a search. CheckAnswer asks the same question of the whole tile list to
// find a dead board.
bool GameController::IsEmptyCell(int x, int y) const {
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= cellDatas.size()) return false;
    const auto& column = cellDatas[static_cast<size_t>(x)];
    return static_cast<size_t>(y) < column.size() && column[static_cast<size_t>(y)].cellType == -1;
}

CellData* GameController::MapCell(int x, int y) {
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= cellDatas.size()) return nullptr;
    auto& column = cellDatas[static_cast<size_t>(x)];
    return static_cast<size_t>(y) < column.size() ? &column[static_cast<size_t>(y)] : nullptr;
}

// Cells one step apart in a row or column pass. The same cell gives a difference of 0 and a
// diagonal matches neither test.
bool GameController::CheckNearby(const CellData& first, const CellData& second) {
    if (first.posX == second.posX) return std::abs(first.posY - second.posY) == 1;
    if (first.posY == second.posY) return std::abs(first.posX - second.posX) == 1;
    return false;
}

float GameController::Distance(const CellData& first, const CellData& second) {
    const float dx = static_cast<float>(first.posX - second.posX);
    const float dy = static_cast<float>(first.posY - second.posY);
    return std::sqrt(dx * dx + dy * dy);
}

// Cells on neither a shared row nor a shared column fail. Equal cells pass at once, which is how a
// route with a single bend, or none, comes through with p and q the same.
bool GameController::CheckPathLine(const CellData& to, const CellData& from) const {
    // The cell of 'from' must be empty; the cell of 'to' is not looked at.
    if (to.posX == from.posX) {
        const int lo = std::min(to.posY, from.posY);
        const int hi = std::max(to.posY, from.posY);
        for (int r = lo; r <= hi; ++r)
            if (r != to.posY && !IsEmptyCell(to.posX, r)) return false;
        return true;
    }
    if (to.posY == from.posY) {
        const int lo = std::min(to.posX, from.posX);
        const int hi = std::max(to.posX, from.posX);
        for (int c = lo; c <= hi; ++c)
            if (c != to.posX && !IsEmptyCell(c, to.posY)) return false;
        return true;
    }
    return false;
}

// The list order, right, left, up, down and near to far in each ray, decides ties in
// CheckPathPlain. IndexInRow and IndexInColumn in the masked search compute places in this same
// list, so both must change together: with two free cells right of x = 2, columns 3, 4 and 1 get
// indexes 0, 1 and 2.
std::vector<CellData> GameController::GetCellsEnableFromCell(const CellData& from) const {
    std::vector<CellData> cells;
    auto take = [&](int x, int y) {
        if (!IsEmptyCell(x, y)) return false;
        cells.push_back(cellDatas[static_cast<size_t>(x)][static_cast<size_t>(y)]);
        return true;
    };
    for (int c = from.posX + 1; c <= width - 1; ++c)
        if (!take(c, from.posY)) break;
    for (int c = from.posX - 1; c >= 0; --c)
        if (!take(c, from.posY)) break;
    for (int r = from.posY + 1; r <= height - 1; ++r)
        if (!take(from.posX, r)) break;
    for (int r = from.posY - 1; r >= 0; --r)
        if (!take(from.posX, r)) break;
    return cells;
}

std::optional<GameController::Path> GameController::CheckPathPlain(const CellItem* firstItem,
                                                                   const CellItem* secondItem) const {
    if (!firstItem || !secondItem) return std::nullopt;
    const CellData A(*firstItem);
    const CellData B(*secondItem);
    if (A.cellType != B.cellType) return std::nullopt;
    // Neighbours are settled before the lists are built: two that are walled in would have empty
    // lists and find no path below.
    if (CheckNearby(A, B)) return Path{A, B};
    const std::vector<CellData> L1 = GetCellsEnableFromCell(A);
    const std::vector<CellData> L2 = GetCellsEnableFromCell(B);
    // The shortest middle segment wins; ties keep the first pair met.
    float best = static_cast<float>(width * height);
    const CellData* bestP = nullptr;
    const CellData* bestQ = nullptr;
    for (const CellData& p : L1) {
        for (const CellData& q : L2) {
            if (!CheckPathLine(p, q)) continue;
            const float d = Distance(p, q);
            if (d < best) {
                best = d;
                bestP = &p;
                bestQ = &q;
            }
        }
    }
    if (!bestP) return std::nullopt;
    return Path{*bestP, *bestQ};
}

// The masked search indexes the grid by width and height without a bounds check, so the stated
// size must match the real one; otherwise the plain form answers.
bool GameController::FastSearchFits() const {
    return MaskedPathSearch::Fits(width, height) && cellDatas.size() == static_cast<size_t>(width) &&
           cellDatas.front().size() == static_cast<size_t>(height);
}

std::optional<GameController::Path> GameController::CheckPath(const CellItem* firstItem,
                                                              const CellItem* secondItem) const {
    if (!firstItem || !secondItem) return std::nullopt;
    if (firstItem->cellType != secondItem->cellType) return std::nullopt;
    if (FastSearchFits()) {
        // The search object caches its row and column masks as it builds them, so each call makes
        // a new one to see the current map.
        MaskedPathSearch search(cellDatas, width, height);
        MaskedPathSearch::PathAnswer answer = search.CheckPath(*firstItem, *secondItem);
        if (answer.kind == MaskedPathSearch::PathAnswer::Kind::Connected) return std::move(answer.path);
        if (answer.kind == MaskedPathSearch::PathAnswer::Kind::NotConnected) return std::nullopt;
    }
    return CheckPathPlain(firstItem, secondItem);
}

bool GameController::CheckAnswerPlain() const {
    if (cellItems.empty()) return true;
    const size_t count = cellItems.size();
    for (size_t i = 0; i + 1 < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (CheckPathPlain(cellItems[i].get(), cellItems[j].get())) return true;
    return false;
}

bool GameController::CheckAnswer() const {
    if (cellItems.empty()) return true;
    if (FastSearchFits()) {
        MaskedPathSearch search(cellDatas, width, height);
        // No value means the search declined, for instance because two tiles share a cell, and the
        // plain form must decide. A held false is a real answer.
        if (auto answer = search.AnyPairConnects(cellItems)) return *answer;
    }
    return CheckAnswerPlain();
}
