// Taps on tiles: the first tap holds a tile, the second either removes the pair or lets both go.
#include <algorithm>

#include "board/game_controller.h"
#include "ui/content_mgr.h"

namespace {
constexpr float kRemovedTileSeconds = 0.2f;  // a removed tile stays visible this long
}  // namespace

void GameController::OnPressItem(CellItem* item) {
    if (!item) return;
    CellItem* first = firstSelected.get();
    if (!first) {
        firstSelected = item;
        return;
    }
    if (first->posX == item->posX && first->posY == item->posY) {
        // The waiting tile tapped again: it has already cleared its own tint.
        firstSelected = nullptr;
        return;
    }
    if (auto path = CheckPath(first, item)) {
        OnPair(std::move(*path), first, item);
        return;
    }
    first->OnDeselected();
    item->OnDeselected();
    firstSelected = nullptr;
}

void GameController::OnPair(Path path, CellItem* firstItem, CellItem* secondItem) {
    // The pair leaves the board: its cells read empty at once, the line shows, the tiles go back to the
    // pool shortly after. Score, combos, texts, bursts, sounds and the slide join here later.
    const CellData firstPoint(*firstItem);
    const CellData secondPoint(*secondItem);
    ContentMgr* pool = ContentMgr::Instance();
    pool->Despaw(firstItem->gameObject(), kRemovedTileSeconds);
    pool->Despaw(secondItem->gameObject(), kRemovedTileSeconds);
    for (const CellItem* tile : {firstItem, secondItem})
        if (CellData* cell = MapCell(tile->posX, tile->posY)) cell->cellType = -1;
    path.push_back(secondPoint);
    path.insert(path.begin(), firstPoint);
    if (LineConnect* drawer = line.get()) drawer->DrawLine(path);
    firstSelected = nullptr;
    for (const CellItem* tile : {firstItem, secondItem}) {
        auto it = std::find_if(cellItems.begin(), cellItems.end(),
                               [tile](const engine::Ref<CellItem>& ref) { return ref.get() == tile; });
        if (it != cellItems.end()) cellItems.erase(it);
    }
}
