// The connection search's adapters: each builds the board's plain view once and asks the rules core
// (board/rules/connection.h), then turns the cells it names back into the map's cells.
#include <algorithm>
#include <utility>

#include "board/game_controller.h"
#include "board/rules/connection.h"

// Bounds come from the map's own columns, not from width and height, because the two may differ.
// The pointer goes straight into cellDatas, so resizing the map invalidates it.
CellData* GameController::MapCell(int x, int y) {
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= cellDatas.size()) return nullptr;
    auto& column = cellDatas[static_cast<size_t>(x)];
    return static_cast<size_t>(y) < column.size() ? &column[static_cast<size_t>(y)] : nullptr;
}

rules::Tile GameController::TileOf(const CellItem* item) {
    // A missing tile still yields an entry, flagged as gone; its zeros are filler and not a
    // position or type to read.
    if (!item) return rules::Tile{0, 0, 0, true};
    return rules::Tile{item->posX, item->posY, item->cellType, false};
}

// The view is a copy: later changes to cellDatas or to the tiles do not reach it, so it has to be
// built anew for each question.
rules::Board GameController::BoardView() const {
    rules::Board board;
    board.width = width;
    board.height = height;
    board.mapColumns = static_cast<int>(cellDatas.size());
    // A map is built whole, so its columns are one height; were one shorter, the cells beyond it are off
    // the map, as the map's own bounds say.
    int rows = cellDatas.empty() ? 0 : static_cast<int>(cellDatas.front().size());
    // Every column is cut to the shortest one, which keeps the flat index x * mapRows + y valid.
    // With columns of 10, 10 and 9 cells, rows is 9, 27 types are stored and cell (2, 0) lands at
    // index 18.
    for (const auto& column : cellDatas) rows = std::min(rows, static_cast<int>(column.size()));
    board.mapRows = rows;
    board.cellTypes.reserve(static_cast<size_t>(board.mapColumns) * static_cast<size_t>(rows));
    for (const auto& column : cellDatas)
        for (int r = 0; r < rows; ++r) board.cellTypes.push_back(column[static_cast<size_t>(r)].cellType);
    board.tiles.reserve(cellItems.size());
    // One entry per place in cellItems, empty places included, so an index into board.tiles is
    // also an index into cellItems. FirstAvailablePair, ApplySteps and WriteBackTypes depend on
    // this.
    for (const engine::Ref<CellItem>& ref : cellItems) board.tiles.push_back(TileOf(ref.get()));
    return board;
}

GameController::Path GameController::PathOf(const rules::Link& link, const CellItem& first,
                                            const CellItem& second) const {
    // Neighbours are joined through the tiles themselves (where they stand now, mid-glide maybe); bend
    // points are cells of the map.
    if (link.nearby) return Path{CellData(first), CellData(second)};
    // These indexes are unchecked, so both bend points must lie on the map. A cell inside the
    // view's bounds does, since the view is never larger than cellDatas.
    return Path{cellDatas[static_cast<size_t>(link.first.posX)][static_cast<size_t>(link.first.posY)],
                cellDatas[static_cast<size_t>(link.second.posX)][static_cast<size_t>(link.second.posY)]};
}

bool GameController::CheckNearby(const CellData& first, const CellData& second) {
    return rules::CheckNearby({first.posX, first.posY}, {second.posX, second.posY});
}

float GameController::Distance(const CellData& first, const CellData& second) {
    return rules::Distance({first.posX, first.posY}, {second.posX, second.posY});
}

bool GameController::CheckPathLine(const CellData& to, const CellData& from) const {
    return rules::CheckPathLine(BoardView(), {to.posX, to.posY}, {from.posX, from.posY});
}

std::vector<CellData> GameController::GetCellsEnableFromCell(const CellData& from) const {
    std::vector<CellData> cells;
    for (const rules::Cell& cell : rules::CellsEnableFromCell(BoardView(), {from.posX, from.posY}))
        cells.push_back(cellDatas[static_cast<size_t>(cell.posX)][static_cast<size_t>(cell.posY)]);
    return cells;
}

std::optional<GameController::Path> GameController::CheckPathPlain(const CellItem* firstItem,
                                                                   const CellItem* secondItem) const {
    if (!firstItem || !secondItem) return std::nullopt;
    // Unequal types are turned away before BoardView copies the whole map.
    if (firstItem->cellType != secondItem->cellType) return std::nullopt;
    const std::optional<rules::Link> link = rules::ConnectPlain(BoardView(), TileOf(firstItem), TileOf(secondItem));
    if (!link) return std::nullopt;
    return PathOf(*link, *firstItem, *secondItem);
}

std::optional<GameController::Path> GameController::CheckPath(const CellItem* firstItem,
                                                              const CellItem* secondItem) const {
    // An empty result covers a null tile, unequal types and a pair with no link alike; callers
    // cannot tell them apart.
    if (!firstItem || !secondItem) return std::nullopt;
    if (firstItem->cellType != secondItem->cellType) return std::nullopt;
    const std::optional<rules::Link> link = rules::Connect(BoardView(), TileOf(firstItem), TileOf(secondItem));
    if (!link) return std::nullopt;
    return PathOf(*link, *firstItem, *secondItem);
}

bool GameController::CheckAnswerPlain() const {
    if (cellItems.empty()) return true;
    return rules::AnyPairPlain(BoardView());
}

bool GameController::CheckAnswer() const {
    // A board with no tiles counts as answered, since true is what keeps UpdateCellData from
    // shuffling.
    if (cellItems.empty()) return true;
    return rules::AnyPair(BoardView());
}

std::optional<GameController::AvailablePair> GameController::FirstAvailablePair() const {
    const std::optional<rules::Pair> pair = rules::FirstPair(BoardView());
    if (!pair) return std::nullopt;
    // The rule names places in the tile list, not cells. Both tiles are dereferenced below without
    // a test, so the pair must name live ones.
    CellItem* first = cellItems[pair->first].get();
    CellItem* second = cellItems[pair->second].get();
    return AvailablePair{first, second, PathOf(pair->link, *first, *second)};
}
