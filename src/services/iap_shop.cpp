// The gold shop's counter labels: gold, hints and swaps, and the high score on the mission page.
#include "services/iap_shop.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "progress/game_data_mgr.h"

namespace {
void SetNumber(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->text = std::to_string(value);
}
}  // namespace

void IAPShop::Awake() {
    if (Instance && Instance.get() != this && !Instance->destroyRequested()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void IAPShop::OnEnable() { engine::Log::Info("OnEnable called"); }

void IAPShop::Start() { UpdateGold(); }

void IAPShop::UpdateGold() {
    SetNumber(goldText, GameDataMgr::Gold());
    SetNumber(hintText, GameDataMgr::Hint());
    SetNumber(swapText, GameDataMgr::Swap());
    SetNumber(hintTextGame, GameDataMgr::Hint());
    SetNumber(swapTextGame, GameDataMgr::Swap());
}

void IAPShop::UpdateScore() { SetNumber(scoreText, GameDataMgr::HighScore()); }
