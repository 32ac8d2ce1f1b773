// Hints and the automatic removal: the first pair in reading order that connects is marked for the
// player, or removed as if tapped.
#include "board/game_controller.h"
#include "progress/game_data_mgr.h"
#include "ui/event_dispatcher_extension.h"

std::optional<GameController::AvailablePair> GameController::FirstAvailablePair() const {
    const size_t count = cellItems.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            CellItem* first = cellItems[i].get();
            CellItem* second = cellItems[j].get();
            if (std::optional<Path> path = CheckPath(first, second))
                return AvailablePair{first, second, std::move(*path)};
        }
    }
    return std::nullopt;
}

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
