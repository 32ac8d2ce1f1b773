// The display on the game page: the time bar with its low-time warning, the level number, the level
// score, the hint and swap counters, and an arrow that never stops turning. It knows nothing of the play
// controller or the board: everything it shows comes from the event bus while it is active.
#pragma once

#include <string>

#include "common/event_id.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/event_payload.h"

class GamePanel : public engine::Component {
public:
    engine::Ref<engine::Image> timeProgress;  // its fill amount is the share of time left
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::Text> swapText;
    engine::Ref<engine::GameObject> arrow;
    bool isPlayWarningSound = false;  // the warning has sounded for the current fall of the bar
    // The bar's look: its colour, and the colour it turns and pulses in at or below a tenth of the time.
    engine::Color normalColor = engine::Color::FromBytes(86, 180, 170);
    engine::Color warningColor = engine::Color::FromBytes(226, 60, 50);

    static constexpr double kWarningShare = 0.1;  // compared as a 64-bit value
    static constexpr float kArrowDegreesPerFrame = -5.0f;
    static constexpr float kPulsesPerSecond = 2.0f;
    static constexpr float kPulseGrowth = 0.35f;  // the bar swells by up to this share of its height

    // What a hint or swap badge reads for a count, wherever the badge is written from.
    static std::string CountText(int count);

    // True while the bar shows a tenth of the time or less.
    bool isLowTime() const { return lowTime_; }

    void UpdateTime(float time);
    void UpdateLevel(int level);
    void UpdateScoreTotal(int score);
    void UpdateSwap(int count);
    void UpdateHint(int count);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowLowTime(bool low);

    bool lowTime_ = false;
    float pulse_ = 0.0f;  // seconds into the pulse

    struct Listener {
        EventID id;
        void (GamePanel::*handler)(engine::Component*, const EventPayload&);
    };
    static const Listener kListeners[5];  // in registration order

    // The bus listeners, registered and removed as the very same (object, function) pairs.
    void OnUpdateTime(engine::Component* sender, const EventPayload& payload);
    void OnUpdateLevel(engine::Component* sender, const EventPayload& payload);
    void OnUpdateScoreTotal(engine::Component* sender, const EventPayload& payload);
    void OnUpdateSwap(engine::Component* sender, const EventPayload& payload);
    void OnUpdateHint(engine::Component* sender, const EventPayload& payload);
};
