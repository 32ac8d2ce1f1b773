// Sliding the remaining tiles after a removal, by the level's move mode, and the rebuild of the
// occupancy map with the dead-board test 0.1 s later. The rules core (board/rules/shift.h) says which
// tile steps where; each step is taken through the tile, which glides there.
#include <algorithm>

#include "board/game_controller.h"
#include "board/rules/shift.h"
#include "engine/routine.h"
#include "progress/game_data_mgr.h"
#include "ui/event_dispatcher_extension.h"

namespace {
// Closes the gaps a removed pair leaves, then brings the occupancy map back in line with the
// tiles. OnPair queues a shift through StartShift; it runs when its routine wakes, or earlier from
// RunPendingShifts when the next pair is taken, and its done flag keeps it from running twice.
// RunShift steps the tiles by move mode and starts UpdateCellData, which after this delay rebuilds
// cellDatas from the tiles' positions and calls OnSwap if the level is still on and no pair
// connects.
constexpr float kMapRebuildSeconds = 0.1f;
}  // namespace

void GameController::StartShift(CellItem* firstItem, CellItem* secondItem) {
    auto shift = std::make_shared<PendingShift>();
    shift->firstItem = firstItem;
    shift->secondItem = secondItem;
    pendingShifts_.push_back(shift);
    shift->routine = StartRoutine(MoveItem(shift, 0.0f));
}

// A shift made here is not entered in pendingShifts_, so RunPendingShifts and DropPendingShifts do
// not reach it.
engine::Routine GameController::MoveItem(CellItem* firstItem, CellItem* secondItem, float time) {
    auto shift = std::make_shared<PendingShift>();
    shift->firstItem = firstItem;
    shift->secondItem = secondItem;
    return MoveItem(shift, time);
}

// The pointer is taken by value so that the waiting routine keeps the shift alive; RunShift still
// uses it after erasing the list's own pointer.
engine::Routine GameController::MoveItem(std::shared_ptr<PendingShift> shift, float time) {
    co_await engine::Seconds(time);
    RunShift(*shift);
}

void GameController::RunPendingShifts() {
    // RunShift erases from pendingShifts_, so the loop walks a copy, which also keeps each shift
    // alive meanwhile.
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

// A dropped shift slides nothing and starts no map rebuild either, since that is started from
// RunShift.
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

void GameController::ApplySteps(const std::vector<rules::Step>& steps) {
    for (const rules::Step& step : steps)
        if (CellItem* tile = cellItems[step.tile].get()) tile->MoveItem(step.move);
}

void GameController::ShiftTiles(CellItem* firstItem, CellItem* secondItem) {
    ApplySteps(rules::ShiftSteps(BoardView(), moveMode, TileOf(firstItem), TileOf(secondItem)));
}

void GameController::MoveItemList(const std::vector<CellItem*>& list, Move move) {
    for (CellItem* tile : list)
        if (tile) tile->MoveItem(move);
}

void GameController::MoveOutToIn(CellItem* cellItem) {
    ApplySteps(rules::RowSteps(BoardView(), true, TileOf(cellItem)));
}

void GameController::MoveInToOut(CellItem* cellItem) {
    ApplySteps(rules::RowSteps(BoardView(), false, TileOf(cellItem)));
}

engine::Routine GameController::UpdateCellData() {
    co_await engine::Seconds(kMapRebuildSeconds);
    rules::Board board = BoardView();
    rules::RebuildMap(board);
    for (int x = 0; x < board.mapColumns; ++x)
        for (int y = 0; y < board.mapRows; ++y)
            cellDatas[static_cast<size_t>(x)][static_cast<size_t>(y)].cellType = board.TypeAt(x, y);
    // A level that ended meanwhile (its time ran out) is not shuffled for a swap nor offered more.
    if (LevelOver() || CheckAnswer()) co_return;
    const int swapsBefore = GameDataMgr::Swap();
    OnSwap(false);
    // A swap the player did not ask to spend is told, so the changed tiles are no mystery.
    if (GameDataMgr::Swap() < swapsBefore)
        EventDispatcherExtension::PostEvent(this, EventID::BoardShuffled, EventPayload(GameDataMgr::Swap()));
}
