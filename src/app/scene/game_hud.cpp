/*
 * Shows the game's counters as events report them. One table pairs each event with its handler,
 * and enabling and disabling both walk it, so the two sets of listeners cannot drift apart. A
 * handler writes the payload straight to its widget, or does nothing when that widget is not set.
 */
#include "app/scene/game_hud.h"

#include <string>

#include "common/event_id.h"
#include "engine/math.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/listener_callback.h"


// Each counter the bar shows, and the handler that shows it.
const GameHud::Subscription GameHud::kSubscriptions[] = {
    {EventID::UpdateLevel, &GameHud::OnLevel}, {EventID::UpdateScoreTotal, &GameHud::OnScore},
    {EventID::UpdateTime, &GameHud::OnTime},   {EventID::UpdateHint, &GameHud::OnHint},
    {EventID::UpdateSwap, &GameHud::OnSwap},
};

void GameHud::OnEnable() {
    for (const Subscription& s : kSubscriptions)
        EventDispatcherExtension::RegisterListener(this, s.id, ListenerCallback::Bind(this, s.handler));
}

// No callback is kept from OnEnable: it is bound again from the same object and handler, so both
// loops must bind alike.
void GameHud::OnDisable() {
    for (const Subscription& s : kSubscriptions)
        EventDispatcherExtension::RemoveListener(this, s.id, ListenerCallback::Bind(this, s.handler));
}

void GameHud::OnLevel(engine::Component*, const EventPayload& payload) {
    if (levelText) levelText->text = "Level " + std::to_string(payload.AsInt());
}
void GameHud::OnScore(engine::Component*, const EventPayload& payload) {
    if (scoreText) scoreText->text = std::to_string(payload.AsInt());
}
// The value is passed on unscaled, so senders give a fill amount, not seconds.
void GameHud::OnTime(engine::Component*, const EventPayload& payload) {
    if (timeBar) timeBar->SetFillAmount(payload.AsFloat());
}
void GameHud::OnHint(engine::Component*, const EventPayload& payload) {
    if (hintText) hintText->text = std::to_string(payload.AsInt());
}
void GameHud::OnSwap(engine::Component*, const EventPayload& payload) {
    if (swapText) swapText->text = std::to_string(payload.AsInt());
}
