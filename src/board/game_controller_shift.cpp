// Sliding the remaining tiles after a removal, by the level's move mode, and the rebuild of the
// occupancy map with the dead-board test 0.1 s later.
#include <algorithm>

#include "board/game_controller.h"
#include "engine/routine.h"
#include "progress/game_data_mgr.h"
#include "ui/event_dispatcher_extension.h"

namespace {
constexpr float kMapRebuildSeconds = 0.1f;
}  // namespace

float GameController::MiddleLine() const { return static_cast<float>(width - 1) * 0.5f; }

bool GameController::InRightHalf(int column) const { return static_cast<float>(column) >= MiddleLine(); }

void GameController::StartShift(CellItem* firstItem, CellItem* secondItem) {
    auto shift = std::make_shared<PendingShift>();
    shift->firstItem = firstItem;
    shift->secondItem = secondItem;
    pendingShifts_.push_back(shift);
    shift->routine = StartRoutine(MoveItem(shift, 0.0f));
}

engine::Routine GameController::MoveItem(CellItem* firstItem, CellItem* secondItem, float time) {
    auto shift = std::make_shared<PendingShift>();
    shift->firstItem = firstItem;
    shift->secondItem = secondItem;
    return MoveItem(shift, time);
}

engine::Routine GameController::MoveItem(std::shared_ptr<PendingShift> shift, float time) {
    co_await engine::Seconds(time);
    RunShift(*shift);
}

void GameController::RunPendingShifts() {
    auto pending = pendingShifts_;
    for (const auto& shift : pending) {
        // A shift whose routine was stopped (the board went inactive) never runs, as before.
        if (shift->routine && !shift->routine.running()) {
            shift->done = true;
            continue;
        }
        RunShift(*shift);
    }
    pendingShifts_.clear();
}

void GameController::DropPendingShifts() {
    for (const auto& shift : pendingShifts_) {
        shift->done = true;
        StopRoutine(shift->routine);
    }
    pendingShifts_.clear();
}

void GameController::RunShift(PendingShift& shift) {
    if (shift.done) return;
    shift.done = true;
    pendingShifts_.erase(std::remove_if(pendingShifts_.begin(), pendingShifts_.end(),
                                        [&shift](const std::shared_ptr<PendingShift>& s) { return s.get() == &shift; }),
                         pendingShifts_.end());
    CellItem* firstItem = shift.firstItem.get();
    CellItem* secondItem = shift.secondItem.get();
    if (firstItem && secondItem) ShiftTiles(firstItem, secondItem);
    StartRoutine(UpdateCellData());
    SortList();
}

std::vector<CellItem*> GameController::TilesBeyond(const CellItem& removed) const {
    std::vector<CellItem*> out;
    const int c = removed.posX;
    const int r = removed.posY;
    for (const auto& ref : cellItems) {
        CellItem* tile = ref.get();
        if (!tile) continue;
        bool moves = false;
        switch (moveMode) {
            case MoveMode::Left: moves = tile->posY == r && tile->posX > c; break;
            case MoveMode::Right: moves = tile->posY == r && tile->posX < c; break;
            case MoveMode::Up: moves = tile->posX == c && tile->posY < r; break;
            case MoveMode::Dow: moves = tile->posX == c && tile->posY > r; break;
            default: break;
        }
        if (moves) out.push_back(tile);
    }
    return out;
}

void GameController::ShiftTiles(CellItem* firstItem, CellItem* secondItem) {
    switch (moveMode) {
        case MoveMode::Idle: return;
        case MoveMode::Left:
        case MoveMode::Right:
        case MoveMode::Up:
        case MoveMode::Dow: {
            const bool horizontal = moveMode == MoveMode::Left || moveMode == MoveMode::Right;
            const bool secondFirst = horizontal ? secondItem->posX < firstItem->posX
                                                : secondItem->posY < firstItem->posY;
            CellItem* a = secondFirst ? secondItem : firstItem;
            CellItem* b = secondFirst ? firstItem : secondItem;
            std::vector<CellItem*> list = TilesBeyond(*a);
            std::vector<CellItem*> more = TilesBeyond(*b);
            list.insert(list.end(), more.begin(), more.end());
            Move step = Move::Left;
            switch (moveMode) {
                case MoveMode::Left: step = Move::Left; break;
                case MoveMode::Right: step = Move::Right; break;
                case MoveMode::Up: step = Move::Up; break;
                default: step = Move::Dow; break;
            }
            MoveItemList(list, step);
            return;
        }
        case MoveMode::OutToIn: {
            const bool sameHalf = InRightHalf(firstItem->posX) == InRightHalf(secondItem->posX);
            const bool secondOuter = InRightHalf(firstItem->posX) ? secondItem->posX > firstItem->posX
                                                                  : secondItem->posX < firstItem->posX;
            if (sameHalf && secondOuter) {
                MoveOutToIn(secondItem);
                MoveOutToIn(firstItem);
            } else {
                MoveOutToIn(firstItem);
                MoveOutToIn(secondItem);
            }
            return;
        }
        case MoveMode::InToOut: {
            const bool sameHalf = InRightHalf(firstItem->posX) == InRightHalf(secondItem->posX);
            const bool secondInner = InRightHalf(firstItem->posX) ? secondItem->posX < firstItem->posX
                                                                  : secondItem->posX > firstItem->posX;
            if (sameHalf && secondInner) {
                MoveInToOut(secondItem);
                MoveInToOut(firstItem);
            } else {
                MoveInToOut(firstItem);
                MoveInToOut(secondItem);
            }
            return;
        }
    }
}

void GameController::MoveItemList(const std::vector<CellItem*>& list, Move move) {
    for (CellItem* tile : list)
        if (tile) tile->MoveItem(move);
}

void GameController::MoveOutToIn(CellItem* cellItem) {
    const int c = cellItem->posX;
    const int r = cellItem->posY;
    const bool right = InRightHalf(c);
    std::vector<CellItem*> list;
    for (const auto& ref : cellItems) {
        CellItem* tile = ref.get();
        if (tile && tile->posY == r && (right ? tile->posX > c : tile->posX < c)) list.push_back(tile);
    }
    MoveItemList(list, right ? Move::Left : Move::Right);
}

void GameController::MoveInToOut(CellItem* cellItem) {
    const int c = cellItem->posX;
    const int r = cellItem->posY;
    const float mid = MiddleLine();
    const bool right = InRightHalf(c);
    std::vector<CellItem*> list;
    for (const auto& ref : cellItems) {
        CellItem* tile = ref.get();
        if (!tile || tile->posY != r) continue;
        const float x = static_cast<float>(tile->posX);
        if (right ? (x >= mid && tile->posX < c) : (tile->posX > c && x < mid)) list.push_back(tile);
    }
    MoveItemList(list, right ? Move::Right : Move::Left);
}

engine::Routine GameController::UpdateCellData() {
    co_await engine::Seconds(kMapRebuildSeconds);
    for (auto& column : cellDatas)
        for (CellData& cell : column) cell.cellType = -1;
    // The first tile of the list that stands on a cell names its type, so write the list back to front.
    for (auto it = cellItems.rbegin(); it != cellItems.rend(); ++it)
        if (CellItem* tile = it->get()) SetCellType(tile->posX, tile->posY, tile->cellType);
    // A level that ended meanwhile (its time ran out) is not shuffled for a swap nor offered more.
    if (LevelOver() || CheckAnswer()) co_return;
    const int swapsBefore = GameDataMgr::Swap();
    OnSwap(false);
    // A swap the player did not ask to spend is told, so the changed tiles are no mystery.
    if (GameDataMgr::Swap() < swapsBefore)
        EventDispatcherExtension::PostEvent(this, EventID::BoardShuffled, EventPayload(GameDataMgr::Swap()));
}
