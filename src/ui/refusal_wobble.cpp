// The refusal wobble: its curve, its sound and its routine.
#include "ui/refusal_wobble.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/widgets/image.h"
#include "engine/time.h"

float RefusalWobble::Angle(float t) {
    constexpr float kPi = 3.14159265f;
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    // The sine makes three full cycles while 1 - t shrinks them: at t = 1/12 it peaks at 9 * 11/12
    // = 8.25 degrees.
    return kDegrees * (1.0f - t) * std::sin(t * 6.0f * kPi);
}

void RefusalWobble::Refuse() {
    AudioManager::Instance()->Shot("false");
    if (swing_) StopRoutine(swing_);
    // A stopped flash never reaches its own EndFlash; without this call the next Flash would save
    // kFlash as the picture's colour and leave it tinted.
    EndFlash();
    swing_ = StartRoutine(engine::Screen::reduceMotion() ? Flash() : Swing());
}

void RefusalWobble::OnDisable() {
    swing_ = {};
    gameObject()->transform.localRotation = 0.0f;
    EndFlash();
}

void RefusalWobble::EndFlash() {
    // Holds a colour only during a flash, so a repeated call, or one after a swing, changes
    // nothing.
    if (!flashedFrom_) return;
    if (auto* picture = GetComponent<engine::Image>()) picture->color = *flashedFrom_;
    flashedFrom_.reset();
}

engine::Routine RefusalWobble::Flash() {
    if (auto* picture = GetComponent<engine::Image>()) {
        flashedFrom_ = picture->color;
        picture->color = kFlash;
    }
    float elapsed = 0.0f;
    while (elapsed < kSeconds) {
        co_await engine::NextFrame();
        elapsed += engine::Time::unscaledDeltaTime();
    }
    EndFlash();
}

engine::Routine RefusalWobble::Swing() {
    float elapsed = 0.0f;
    while (elapsed < kSeconds) {
        gameObject()->transform.localRotation = Angle(elapsed / kSeconds);
        co_await engine::NextFrame();
        elapsed += engine::Time::unscaledDeltaTime();
    }
    // The loop exits without applying a final angle, so the last frame's tilt is cleared here.
    gameObject()->transform.localRotation = 0.0f;
}
