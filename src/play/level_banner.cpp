// The level banner's texts, arrows, showing and fading.
#include "play/level_banner.h"

#include "common/icon_pictures.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "play/game_mgr.h"
#include "progress/mission_manager.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/listener_callback.h"

namespace {
void SetArrow(engine::Image* image, const std::string& sprite) {
    if (!image) return;
    image->gameObject()->SetActive(!sprite.empty());
    if (!sprite.empty()) image->sprite = engine::Sprite::Make(sprite, 128, 128);
}
}  // namespace

std::string LevelBanner::Describe(MoveMode mode) {
    switch (mode) {
        case MoveMode::Idle: return "Tiles stay put";
        case MoveMode::Left: return "Tiles slide left";
        case MoveMode::Right: return "Tiles slide right";
        case MoveMode::Up: return "Tiles slide up";
        case MoveMode::Dow: return "Tiles slide down";
        case MoveMode::OutToIn: return "Tiles slide towards the middle";
        case MoveMode::InToOut: return "Tiles slide out to the sides";
    }
    return "";
}

std::string LevelBanner::ShortName(MoveMode mode) {
    switch (mode) {
        case MoveMode::Idle: return "Still";
        case MoveMode::Left: return "Left";
        case MoveMode::Right: return "Right";
        case MoveMode::Up: return "Up";
        case MoveMode::Dow: return "Down";
        case MoveMode::OutToIn: return "To middle";
        case MoveMode::InToOut: return "To sides";
    }
    return "";
}

std::array<std::string, 2> LevelBanner::ArrowSprites(MoveMode mode) {
    const std::string left = IconSprite(Icon::ArrowLeft);
    const std::string right = IconSprite(Icon::ArrowRight);
    switch (mode) {
        case MoveMode::Idle: break;
        case MoveMode::Left: return {left, ""};
        case MoveMode::Right: return {right, ""};
        case MoveMode::Up: return {IconSprite(Icon::ArrowUp), ""};
        case MoveMode::Dow: return {IconSprite(Icon::ArrowDown), ""};
        case MoveMode::OutToIn: return {right, left};  // both halves close in on the middle line
        case MoveMode::InToOut: return {left, right};  // both halves pack towards their side
    }
    return {IconSprite(Icon::Pin), ""};  // a still board: the tiles are pinned where they lie
}

std::string LevelBanner::MissionName(int missionId) {
    const MissionManager* missions = MissionManager::Instance();
    // The played catalogue drops the designers' labels; the compact one keeps them.
    if (missionId >= 0 && missionId < static_cast<int>(missions->MissionsOrigin.size())) {
        const std::string& name = missions->MissionsOrigin[static_cast<size_t>(missionId)].missionName;
        if (!name.empty()) return name;
    }
    return "Mission " + std::to_string(missionId + 1);
}

void LevelBanner::OnEnable() {
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateLevel,
                                               ListenerCallback::Bind(this, &LevelBanner::OnUpdateLevel));
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateScoreTotal,
                                               ListenerCallback::Bind(this, &LevelBanner::OnUpdateScoreTotal));
}

void LevelBanner::OnDisable() {
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateLevel,
                                             ListenerCallback::Bind(this, &LevelBanner::OnUpdateLevel));
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateScoreTotal,
                                             ListenerCallback::Bind(this, &LevelBanner::OnUpdateScoreTotal));
    // A page that comes back (after a pause) does not bring back an old level's banner.
    if (engine::GameObject* b = banner.get()) b->SetActive(false);
    hiding_ = {};
    fading_ = false;
}

// The banner lies over the middle rows while the clock runs: the first tap anywhere sends it away, and
// goes on to whatever it landed on.
void LevelBanner::Update() {
    // The tap that started the level (on the page before) is not the first tap on this board.
    if (engine::Time::frameCount() == shownFrame_) return;
    if (bannerShown() && !fading_ && engine::Input::GetPointerDown(gameObject())) StartHiding(0.0f);
}

void LevelBanner::OnUpdateLevel(engine::Component*, const EventPayload&) { ShowLevel(); }

void LevelBanner::OnUpdateScoreTotal(engine::Component*, const EventPayload& payload) {
    // The first pair of the level: the player is under way and the board is theirs.
    if (payload.AsInt() > 0 && bannerShown() && !fading_) StartHiding(0.0f);
}

void LevelBanner::ShowLevel() {
    if (!GameMgr::HasInstance()) return;
    const GameMgr* play = GameMgr::Instance();
    if (!play->currentLevel) return;
    const Level& level = *play->currentLevel;
    const std::string mission = MissionName(level.MissionID);
    const std::array<std::string, 2> arrows = ArrowSprites(level.moveMode);

    if (missionText) missionText->text = mission;
    if (slideText) slideText->text = ShortName(level.moveMode);
    // The bar has room for one arrow: a slide towards or away from the middle is told in words alone.
    const std::string barArrow = arrows[1].empty() ? arrows[0] : std::string();
    SetArrow(slideIcon.get(), barArrow);
    if (slideText) slideText->gameObject()->transform.localPosition.x = barArrow.empty() ? 0.0f : slideTextBeside;
    if (bannerTitle) bannerTitle->text = mission + " \xC2\xB7 Level " + std::to_string(level.ID + 1);
    if (bannerText) bannerText->text = Describe(level.moveMode);
    for (size_t i = 0; i < bannerArrows.size(); ++i) SetArrow(bannerArrows[i].get(), arrows[i]);
    // One arrow stands in the middle; two stand apart, mirrored about it.
    engine::Image* first = bannerArrows[0].get();
    engine::Image* second = bannerArrows[1].get();
    if (first && second) {
        engine::RectTransform& t = first->gameObject()->transform;
        t.localPosition.x = arrows[1].empty() ? 0.0f : -second->gameObject()->transform.localPosition.x;
    }

    engine::GameObject* b = banner.get();
    if (!b) return;
    engine::Tweens::KillTweensOf(b);
    b->alpha = 1.0f;
    b->SetActive(true);
    shownFrame_ = engine::Time::frameCount();
    StartHiding(bannerSeconds);
}

bool LevelBanner::bannerShown() const {
    const engine::GameObject* b = banner.get();
    return b && b->activeSelf();
}

void LevelBanner::StartHiding(float afterSeconds) {
    if (hiding_) StopRoutine(hiding_);
    fading_ = false;
    hiding_ = StartRoutine(HideAfter(afterSeconds));
}

engine::Routine LevelBanner::HideAfter(float seconds) {
    if (seconds > 0.0f) co_await engine::Seconds(seconds);
    fading_ = true;
    if (engine::GameObject* b = banner.get()) engine::Tweens::Alpha(b, 0.0f, kFadeSeconds);
    co_await engine::Seconds(kFadeSeconds);
    if (engine::GameObject* b = banner.get()) b->SetActive(false);
    fading_ = false;
    hiding_ = {};
}
