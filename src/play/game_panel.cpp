// The in-game display's listeners, texts, time warning and turning arrow.
#include "play/game_panel.h"

#include <cmath>
#include <string>

#include "audio/audio_manager.h"
#include "engine/application.h"
#include "engine/math.h"
#include "engine/time.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/listener_callback.h"

// A counter with nothing left reads "Free": its control then offers a video for more.
// A badge holds four characters: a count past three digits shows as "999+".
std::string GamePanel::CountText(int count) {
    if (count <= 0) return "Free";
    return count > 999 ? "999+" : std::to_string(count);
}

// OnEnable and OnDisable both walk this one table, so an event added here is registered and
// removed together. The row count is fixed at 5 here and in the header, and both must change with
// it.
const GamePanel::Listener GamePanel::kListeners[5] = {
    {EventID::UpdateTime, &GamePanel::OnUpdateTime},
    {EventID::UpdateLevel, &GamePanel::OnUpdateLevel},
    {EventID::UpdateScoreTotal, &GamePanel::OnUpdateScoreTotal},
    {EventID::UpdateSwap, &GamePanel::OnUpdateSwap},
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
    // The turn is a fixed step per frame, not scaled by elapsed time: 60 frames a second give 300
    // degrees a second, and stopped game time does not halt it.
    if (arrow && !engine::Screen::reduceMotion()) arrow->transform.localRotation += kArrowDegreesPerFrame;
    if (!lowTime_ || !timeProgress) return;
    // The low bar beats, so that it is felt without reading it; on game time, so a paused level's bar rests.
    constexpr float kPi = 3.14159265f;
    pulse_ += engine::Time::deltaTime();
    // The absolute sine gives one swell per half turn: at 2 pulses a second the height peaks at
    // 1.35 after 0.25 s and is back to 1 at 0.5 s.
    const float beat = std::fabs(std::sin(pulse_ * kPulsesPerSecond * kPi));
    timeProgress->gameObject()->transform.localScale.y = 1.0f + kPulseGrowth * beat;
}

void GamePanel::ShowLowTime(bool low) {
    // Time updates repeat while the bar is low; without this return each would set the pulse back
    // to its start.
    if (low == lowTime_) return;
    lowTime_ = low;
    pulse_ = 0.0f;
    if (!timeProgress) return;
    timeProgress->color = low ? warningColor : normalColor;
    // Update stops scaling once the bar is no longer low, so a swell cut short has to be undone
    // here.
    timeProgress->gameObject()->transform.localScale.y = 1.0f;
}

void GamePanel::UpdateTime(float time) {
    float fill = time;
    if (timeProgress) {
        timeProgress->SetFillAmount(time);
        fill = timeProgress->fillAmount();  // the bar keeps it within 0 to 1
    } else {
        fill = engine::Clamp01(time);
    }
    // Widened to double, 0.1f is slightly above 0.1, so a fill of exactly 0.1f does not warn yet.
    const double f = static_cast<double>(fill);
    ShowLowTime(f <= kWarningShare);
    // Fills of 0.12, 0.09 and 0.05 sound the clip once, at 0.09; a later 0.5 clears the flag.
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
    // 7 becomes "0007", -42 becomes "-0042", and 12345 is left as it is.
    if (digits.size() - sign < 4) digits.insert(sign, 4 - (digits.size() - sign), '0');
    scoreText->text = digits;
}

void GamePanel::UpdateSwap(int count) {
    if (swapText) swapText->text = CountText(count);
}

void GamePanel::UpdateHint(int count) {
    if (hintText) hintText->text = CountText(count);
}

// The payload is the share of time left, not seconds.
void GamePanel::OnUpdateTime(engine::Component*, const EventPayload& payload) { UpdateTime(payload.AsFloat()); }
void GamePanel::OnUpdateLevel(engine::Component*, const EventPayload& payload) { UpdateLevel(payload.AsInt()); }
void GamePanel::OnUpdateScoreTotal(engine::Component*, const EventPayload& payload) {
    UpdateScoreTotal(payload.AsInt());
}
void GamePanel::OnUpdateSwap(engine::Component*, const EventPayload& payload) { UpdateSwap(payload.AsInt()); }
void GamePanel::OnUpdateHint(engine::Component*, const EventPayload& payload) { UpdateHint(payload.AsInt()); }
