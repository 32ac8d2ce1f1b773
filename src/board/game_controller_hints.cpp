// Hints and the automatic removal: the first pair in reading order that connects (the rules core
// finds it, see FirstAvailablePair) is marked for the player, or removed as if tapped.
#include "board/game_controller.h"
#include "progress/game_data_mgr.h"
#include "ui/event_dispatcher_extension.h"

void GameController::Hint() {
    // A level that is over takes no request: setting isPlay would restart its countdown.
    if (LevelOver()) return;
    if (GameDataMgr::Hint() <= 0) {
        GetHint();
        return;
    }
    Play()->isPlay = true;
    // Earlier marks stay: asking twice without a move marks the same pair again and spends two hints.
    std::optional<AvailablePair> pair = FirstAvailablePair();
    if (!pair) return;
    pair->first->Hint();
    pair->second->Hint();
    GameDataMgr::AddHint(-1);
    EventDispatcherExtension::PostEvent(this, EventID::UpdateHint, EventPayload(GameDataMgr::Hint()));
}

void GameController::RemoveHint() {
    if (cellItems.size() < 2) return;
    for (const engine::Ref<CellItem>& ref : cellItems)
        if (CellItem* tile = ref.get()) tile->RemoveHint();
}

void GameController::Trick() {
    std::optional<AvailablePair> pair = FirstAvailablePair();
    if (!pair) return;
    OnPair(std::move(pair->path), pair->first, pair->second);
}
