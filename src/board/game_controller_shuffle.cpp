// The shuffle of a dead board (its rule is board/rules/shuffle.h): free for a new board, one swap during
// play; the player's own shuffle request. The types the rule gives are written back to the tiles.
#include <utility>

#include "audio/audio_manager.h"
#include "board/engine_draw.h"
#include "board/game_controller.h"
#include "board/rules/shuffle.h"
#include "progress/game_data_mgr.h"

void GameController::WriteBackTypes(const rules::Board& board) {
    for (size_t index = 0; index < cellItems.size() && index < board.tiles.size(); ++index)
        if (CellItem* tile = cellItems[index].get()) tile->cellType = board.tiles[index].cellType;
}

void GameController::ShuffleTypes() {
    rules::Board board = BoardView();
    rules::ShuffleTypes(board, EngineDraw());
    WriteBackTypes(board);
}

void GameController::MakeTopPairMatch() {
    rules::Board board = BoardView();
    rules::MakeTopPairMatch(board);
    WriteBackTypes(board);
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

    // Reshuffle until a pair connects, with the top pair made to match after shuffleAttempts passes.
    rules::Board board = BoardView();
    rules::ShuffleUntilPair(board, shuffleAttempts, EngineDraw());
    WriteBackTypes(board);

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
