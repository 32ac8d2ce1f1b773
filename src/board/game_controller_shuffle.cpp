// The shuffle of a dead board: the tiles keep their cells and trade types until some pair connects.
// Free for a new board, one swap during play; the player's own shuffle request.
#include <utility>

#include "audio/audio_manager.h"
#include "board/game_controller.h"
#include "engine/random.h"
#include "progress/game_data_mgr.h"

void GameController::ShuffleTypes() {
    // A Fisher-Yates pass over the tile list: every type keeps its count.
    const int count = static_cast<int>(cellItems.size());
    for (int k = count - 1; k >= 1; --k) {
        const int a = engine::Random::Range(0, k + 1);
        CellItem* x = cellItems[static_cast<size_t>(k)].get();
        CellItem* y = cellItems[static_cast<size_t>(a)].get();
        if (x && y) std::swap(x->cellType, y->cellType);
    }
}

void GameController::MakeTopPairMatch() {
    // The two topmost tiles in reading order always connect once they share a type: the first sees the
    // border row above it, and the second either sees it too or stands straight below the first with
    // nothing between. Giving them one type by trading with a third tile keeps every type's count.
    CellItem* first = nullptr;
    CellItem* second = nullptr;
    auto before = [](const CellItem* a, const CellItem* b) {
        return a->posY != b->posY ? a->posY > b->posY : a->posX < b->posX;
    };
    for (const engine::Ref<CellItem>& ref : cellItems) {
        CellItem* tile = ref.get();
        if (!tile) continue;
        if (!first || before(tile, first)) {
            second = first;
            first = tile;
        } else if (!second || before(tile, second)) {
            second = tile;
        }
    }
    if (!first || !second || first->cellType == second->cellType) return;
    auto partnerOf = [&](int type) -> CellItem* {
        for (const engine::Ref<CellItem>& ref : cellItems) {
            CellItem* tile = ref.get();
            if (tile && tile != first && tile != second && tile->cellType == type) return tile;
        }
        return nullptr;
    };
    if (CellItem* other = partnerOf(first->cellType)) {
        std::swap(second->cellType, other->cellType);
    } else if (CellItem* otherOfSecond = partnerOf(second->cellType)) {
        std::swap(first->cellType, otherOfSecond->cellType);
    }
}

void GameController::ShowTypes() {
    for (const engine::Ref<CellItem>& ref : cellItems) {
        CellItem* tile = ref.get();
        if (!tile) continue;
        const int type = tile->cellType;
        engine::SpriteRef sprite = type >= 0 && static_cast<size_t>(type) < sprites.size()
                                       ? sprites[static_cast<size_t>(type)]
                                       : nullptr;
        tile->UpdateSprite(std::move(sprite));
        if (CellData* cell = MapCell(tile->posX, tile->posY)) cell->cellType = type;
    }
}

void GameController::OnSwap(bool autoCheck) {
    if (!autoCheck) {
        if (GameDataMgr::Swap() <= 0) {
            GetSwapLastChance();
            return;
        }
        SpendSwap();
    }
    AudioManager::Instance()->Shot("change");

    // Reshuffle until a pair connects. A few boards almost never come out live by chance, so after a
    // bounded number of passes two tiles that surely connect are given one type.
    int attempts = 0;
    do {
        if (cellItems.size() >= 2) ShuffleTypes();
        ++attempts;
    } while (!CheckAnswer() && attempts < shuffleAttempts);
    if (!CheckAnswer()) MakeTopPairMatch();

    ShowTypes();
    // The free shuffle of a new board happens before it is seen; one during play is seen turning.
    if (!autoCheck) {
        for (const engine::Ref<CellItem>& ref : cellItems)
            if (CellItem* tile = ref.get()) tile->TurnOver();
    }
}

void GameController::Swap() {
    // A level that is over takes no request: setting isPlay would restart its countdown.
    if (LevelOver()) return;
    if (GameDataMgr::Swap() <= 0) {
        GetSwap();
        return;
    }
    Play()->isPlay = true;
    RemoveHint();
    OnSwap(false);
}

void GameController::SpendSwap() {
    // With no swap left the play controller fails the level; a later answer must not fail it again.
    const bool ends = GameDataMgr::Swap() < 1;
    Play()->UpdateSwap();
    if (ends) levelLost_ = true;
}

GameMgr* GameController::Play() const { return gameMgr ? gameMgr.get() : GameMgr::Instance(); }

bool GameController::LevelOver() const {
    if (levelLost_ || cellItems.empty()) return true;
    return Play()->timeCurrent <= 0.0f;
}
