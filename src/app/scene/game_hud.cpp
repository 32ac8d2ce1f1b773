#include "app/scene/game_hud.h"

#include <string>

#include "common/event_id.h"
#include "engine/math.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/listener_callback.h"


void GameHud::OnEnable() {
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateLevel, ListenerCallback::Bind(this, &GameHud::OnLevel));
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateScoreTotal, ListenerCallback::Bind(this, &GameHud::OnScore));
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateTime, ListenerCallback::Bind(this, &GameHud::OnTime));
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateHint, ListenerCallback::Bind(this, &GameHud::OnHint));
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateSwap, ListenerCallback::Bind(this, &GameHud::OnSwap));
}

void GameHud::OnDisable() {
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateLevel, ListenerCallback::Bind(this, &GameHud::OnLevel));
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateScoreTotal, ListenerCallback::Bind(this, &GameHud::OnScore));
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateTime, ListenerCallback::Bind(this, &GameHud::OnTime));
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateHint, ListenerCallback::Bind(this, &GameHud::OnHint));
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateSwap, ListenerCallback::Bind(this, &GameHud::OnSwap));
}

void GameHud::OnLevel(engine::Component*, const EventPayload& payload) {
    if (levelText) levelText->text = "Level " + std::to_string(payload.AsInt());
}
void GameHud::OnScore(engine::Component*, const EventPayload& payload) {
    if (scoreText) scoreText->text = std::to_string(payload.AsInt());
}
void GameHud::OnTime(engine::Component*, const EventPayload& payload) {
    if (timeBar) timeBar->SetFillAmount(payload.AsFloat());
}
void GameHud::OnHint(engine::Component*, const EventPayload& payload) {
    if (hintText) hintText->text = std::to_string(payload.AsInt());
}
void GameHud::OnSwap(engine::Component*, const EventPayload& payload) {
    if (swapText) swapText->text = std::to_string(payload.AsInt());
}
