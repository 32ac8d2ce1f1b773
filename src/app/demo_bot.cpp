#include "app/demo_bot.h"

#include "board/cell_item.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "platform/desktop/house_ads.h"
#include "play/game_mgr.h"
#include "ui/ui_manager.h"

void DemoBot::TapObject(engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return;
    engine::Vec2 at = object->CanvasRect().center();
    engine::World& world = engine::World::Current();
    world.QueuePointer({engine::RawPointerEvent::Type::Down, 0, at});
    world.QueuePointer({engine::RawPointerEvent::Type::Up, 0, at});
}

void DemoBot::TapButton(const std::string& objectName) {
    TapObject(engine::World::Current().scene().Find(objectName));
}

void DemoBot::NotePage(const std::string& page) {
    if (page == lastPage_) return;
    lastPage_ = page;
    GameMgr* play = GameMgr::Instance();
    if (page == "LevelCompleted") {
        ++levelsWon_;
        engine::Log::Info("Demo: level " + std::to_string(play->levelIndex + 1) + " won with " +
                          std::to_string(play->scoreTotal) + " points");
    } else if (page == "LevelFailed" || page == "GameOverPage") {
        ++levelsLost_;
        engine::Log::Info("Demo: level " + std::to_string(play->levelIndex + 1) + " lost");
    }
}

void DemoBot::PlayTurn() {
    GameController* board = GameController::Instance();
    if (CellItem* second = pendingSecond_.get()) {
        pendingSecond_.reset();
        TapObject(second->gameObject());
        ++pairsTapped_;
        return;
    }
    if (board->firstSelected) {  // a stray selection: tap it again to clear it
        TapObject(board->firstSelected->gameObject());
        return;
    }
    const auto& tiles = board->cellItems;
    for (size_t i = 0; i < tiles.size(); ++i) {
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            CellItem* a = tiles[i].get();
            CellItem* b = tiles[j].get();
            if (!a || !b || a->cellType != b->cellType) continue;
            if (!board->CheckPath(a, b)) continue;
            TapObject(a->gameObject());
            pendingSecond_ = b;
            return;
        }
    }
}

// A house ad over the game: watched to its end, as a patient player would, then closed. True while one is up.
bool DemoBot::WatchAd() {
    engine::GameObject* close = engine::World::Current().scene().Find(desktop::HouseAds::kCloseName);
    if (!close) {
        adWatched_ = 0.0f;
        return false;
    }
    adWatched_ += engine::Time::unscaledDeltaTime();
    if (adWatched_ >= kAdWatchSeconds) {
        TapObject(close);
        adWatched_ = 0.0f;
    }
    return true;
}

void DemoBot::Update() {
    if (WatchAd()) return;
    const std::string page = UIManager::Instance()->GetCurrentPage();
    NotePage(page);
    wait_ -= engine::Time::unscaledDeltaTime();
    if (wait_ > 0.0f) return;
    wait_ = secondsPerTap;
    if (page == "StartPage" || page == "LevelPage") {
        TapButton("PlayButton");
        wait_ = 1.0f;
    } else if (page == "GamePage") {
        if (GameMgr::Instance()->isPlay) PlayTurn();
    } else if (page == "LevelCompleted") {
        TapButton("NextButton");
        wait_ = 1.0f;
    } else if (page == "LevelFailed" || page == "GameOverPage") {
        TapButton("ReplayButton");
        wait_ = 1.0f;
    }
}
