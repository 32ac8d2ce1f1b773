// The play controller's level start, countdown, score listener, swaps, pause, resume and shop.
#include "play/game_mgr.h"

#include <string>

#include "board/game_controller.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "play/rules/countdown.h"
#include "progress/game_data_mgr.h"
#include "progress/mission_manager.h"
#include "services/ad_assistant.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/page_names.h"
#include "ui/ui_manager.h"

namespace {
constexpr int kScreenSleepSeconds = 120;
}  // namespace

void GameMgr::OnEnable() {
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateScore,
                                               ListenerCallback::Bind(this, &GameMgr::OnUpdateScoreEvent));
}

void GameMgr::OnDisable() {
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateScore,
                                             ListenerCallback::Bind(this, &GameMgr::OnUpdateScoreEvent));
}

void GameMgr::OnUpdateScoreEvent(engine::Component* /*sender*/, const EventPayload& payload) {
    UpdateScore(payload.AsInt());
}

GameController* GameMgr::Board() {
    if (!gameController) gameController = GameController::Instance();
    return gameController.get();
}

void GameMgr::PlayGame() {
    // After the last level of the last mission no level exists for the current ids: nothing starts.
    std::optional<Level> level = MissionManager::Instance()->GetCurrentLevelData();
    if (!level) {
        // A caller (a level tile) may have set the flag already: no countdown may run without a level.
        isPlay = false;
        engine::Log::Warning("PlayGame: no level for the current mission and level");
        return;
    }
    // A new level: what the previous one still had pending (its win page, its result after an ad)
    // belongs to a level that is over.
    ++levelStarts_;
    if (winRoutine_) {
        StopRoutine(winRoutine_);
        winRoutine_ = {};
    }
    levelInProgress_ = true;
    clockHeld = false;
    engine::Screen::SetSleepTimeout(kScreenSleepSeconds);
    // The game page first, so that its display listens before the posts below.
    UIManager::Instance()->ShowPage(pages::kGame);
    currentLevel = level;
    moveMode = currentLevel->moveMode;
    levelIndex = currentLevel->ID;
    Board()->InitMap(this, *currentLevel, moveMode);
    isPlay = true;
    timePlay = rules::LevelTime(currentLevel->width, currentLevel->height, moveMode);
    timeCurrent = timePlay;
    EventDispatcherExtension::PostEvent(this, EventID::UpdateLevel, EventPayload(levelIndex + 1));
    EventDispatcherExtension::PostEvent(this, EventID::UpdateHint, EventPayload(GameDataMgr::Hint()));
    EventDispatcherExtension::PostEvent(this, EventID::UpdateSwap, EventPayload(GameDataMgr::Swap()));
    EventDispatcherExtension::PostEvent(this, EventID::UpdateScore, EventPayload(scoreTotal));
}

void GameMgr::PlayGameFromLevel() {
    scoreTotal = 0;
    PlayGame();
}

void GameMgr::ReplayGame() {
    scoreTotal = 0;
    PlayGame();
}

void GameMgr::NextLevel() {
    MissionManager* missions = MissionManager::Instance();
    // The last level of the game has no next one: the ids stay on it (so a replay still works) and the
    // player is sent to the win page instead of starting a level that does not exist.
    if (missions->isWin()) {
        UIManager::Instance()->ShowPage(pages::kWin);
        return;
    }
    missions->NextLevel();
    scoreTotal = 0;
    PlayGame();
}

void GameMgr::Reset() { scoreTotal = 0; }

void GameMgr::Update() {
    // The game-over page (a last-chance video closed before its reward) is the level's result: the
    // level ends there, so its countdown cannot bring a second result over it.
    if (levelInProgress_ && UIManager::HasInstance() && UIManager::Instance()->GetCurrentPage() == pages::kGameOver) {
        EndLevel();
        return;
    }
    // Only a started level counts down: a flag set true after its end (or before any start) runs nothing.
    if (!isPlay || !levelInProgress_ || clockHeld) return;
    const rules::Clock clock = rules::Tick({timeCurrent, comboCooldown}, isCombo, engine::Time::deltaTime());
    timeCurrent = clock.timeCurrent;
    comboCooldown = clock.comboCooldown;
    EventDispatcherExtension::PostEvent(this, EventID::UpdateTime, EventPayload(timeCurrent / timePlay));
    if (rules::TimeIsUp(clock)) LevelFailed(true);
}

void GameMgr::UpdateScore(int score) {
    scoreTotal += score;
    EventDispatcherExtension::PostEvent(this, EventID::UpdateScoreTotal, EventPayload(scoreTotal));
}

void GameMgr::UpdateSwap() {
    // A shuffle asked for after the level has ended (a dead board found as the time ran out, an offer
    // answered late) neither spends a swap nor ends the level a second time.
    if (!levelInProgress_) return;
    if (GameDataMgr::Swap() < 1) {
        LevelFailed(false);
        return;
    }
    GameDataMgr::AddSwap(-1);
    EventDispatcherExtension::PostEvent(this, EventID::UpdateSwap, EventPayload(GameDataMgr::Swap()));
}

void GameMgr::RunAfterInterstitial(std::function<void()> continuation) {
    AdAssistant* ads = AdAssistant::Instance.get();
    if (!ads) {
        // No ad controller in the scene: the same as an interstitial that cannot be shown.
        continuation();
        return;
    }
    ads->callBackInterstitialAd = [self = engine::Ref<GameMgr>(this), started = levelStarts_,
                                   continuation = std::move(continuation)] {
        if (AdAssistant::Instance) AdAssistant::Instance->RequestInterstitialAd();
        // The player may have left for another level while the ad was up: its page is not brought back.
        if (self && self->levelStarts_ == started) continuation();
    };
    isPlay = false;
    ads->ShowInterstitialAd();
}

void GameMgr::PauseGame() {
    // Only a level that is being played can be paused; a pause must not cover a result page.
    if (!levelInProgress_) return;
    const int r = engine::Random::Range(0, 99);
    if (r <= 84) {
        RunAfterInterstitial([this] {
            if (!levelInProgress_) return;
            UIManager::Instance()->ShowPage(pages::kPause);
            isPlay = false;
        });
        return;
    }
    UIManager::Instance()->ShowPage(pages::kPause);
    isPlay = false;
}

void GameMgr::PauseForInterruption() {
    if (!levelInProgress_) return;
    UIManager::Instance()->ShowPage(pages::kPause);
    isPlay = false;
}

void GameMgr::ResumeGame() {
    // A level that has ended never runs again: only a new start brings a board back to life.
    if (!levelInProgress_) return;
    UIManager::Instance()->ShowPage(pages::kGame);
    isPlay = true;
}

void GameMgr::OpenShopPage() {
    UIManager::Instance()->ShowPage(pages::kPause);
    isPlay = false;
    UIManager::Instance()->ShowPage(pages::kShop);
}
