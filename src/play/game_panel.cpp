// The in-game display's listeners, texts, time warning and turning arrow.
#include "play/game_panel.h"

#include <string>

#include "audio/audio_manager.h"
#include "engine/math.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/listener_callback.h"

namespace {
// A counter with nothing left reads "Free": its control then offers a video for more.
std::string CountText(int count) { return count <= 0 ? "Free" : std::to_string(count); }
}  // namespace

const GamePanel::Listener GamePanel::kListeners[5] = {
    {EventID::UpdateTime, &GamePanel::OnUpdateTime},         {EventID::UpdateLevel, &GamePanel::OnUpdateLevel},
    {EventID::UpdateScoreTotal, &GamePanel::OnUpdateScoreTotal}, {EventID::UpdateSwap, &GamePanel::OnUpdateSwap},
    {EventID::UpdateHint, &GamePanel::OnUpdateHint},
};

void GamePanel::OnEnable() {
    for (const Listener& l : kListeners)
        EventDispatcherExtension::RegisterListener(this, l.id, ListenerCallback::Bind(this, l.handler));
}

void GamePanel::OnDisable() {
    for (const Listener& l : kListeners)
        EventDispatcherExtension::RemoveListener(this, l.id, ListenerCallback::Bind(this, l.handler));
}

void GamePanel::Update() {
    if (arrow) arrow->transform.localRotation += kArrowDegreesPerFrame;
}

void GamePanel::UpdateTime(float time) {
    float fill = time;
    if (timeProgress) {
        timeProgress->SetFillAmount(time);
        fill = timeProgress->fillAmount();  // the bar keeps it within 0 to 1
    } else {
        fill = engine::Clamp01(time);
    }
    const double f = static_cast<double>(fill);
    if (isPlayWarningSound) {
        if (f > kWarningShare) isPlayWarningSound = false;  // armed again for the next fall
    } else if (f <= kWarningShare) {
        isPlayWarningSound = true;
        AudioManager::Instance()->Shot("timeout");
    }
}

void GamePanel::UpdateLevel(int level) {
    if (levelText) levelText->text = std::to_string(level);
}

void GamePanel::UpdateScoreTotal(int score) {
    if (!scoreText) return;
    std::string digits = std::to_string(score);
    // At least four digits, zero-padded after any sign.
    const size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
    if (digits.size() - sign < 4) digits.insert(sign, 4 - (digits.size() - sign), '0');
    scoreText->text = digits;
}

void GamePanel::UpdateSwap(int count) {
    if (swapText) swapText->text = CountText(count);
}

void GamePanel::UpdateHint(int count) {
    if (hintText) hintText->text = CountText(count);
}

void GamePanel::OnUpdateTime(engine::Component*, const EventPayload& payload) { UpdateTime(payload.AsFloat()); }
void GamePanel::OnUpdateLevel(engine::Component*, const EventPayload& payload) { UpdateLevel(payload.AsInt()); }
void GamePanel::OnUpdateScoreTotal(engine::Component*, const EventPayload& payload) {
    UpdateScoreTotal(payload.AsInt());
}
void GamePanel::OnUpdateSwap(engine::Component*, const EventPayload& payload) { UpdateSwap(payload.AsInt()); }
void GamePanel::OnUpdateHint(engine::Component*, const EventPayload& payload) { UpdateHint(payload.AsInt()); }
