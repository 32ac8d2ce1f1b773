// The start page's share, rate and other-games buttons, and the badge that breathes on the last.
#include "app/scene/share_controls.h"

#include <cmath>

#include "app/scene/ui_kit.h"
#include "engine/application.h"
#include "engine/tween.h"
#include "services/more_game_button.h"
#include "services/native_share_mgr.h"
#include "ui/ui_manager.h"

namespace scene {
namespace {

constexpr float kTwoPi = 6.2831853f;

// The badge breathes: a slow, endless swell around its own size. It only decorates, so it swells in
// twenty steps a second rather than every frame (the frames between draw nothing), and stands still
// for a player who asked for less motion.
constexpr float kBreathSeconds = 1.4f;
constexpr float kBreathStep = kTwoPi / (kBreathSeconds * 20.0f);

void Breathe(engine::GameObject* badge) {
    engine::Tweens::Float(
        badge, 0.0f, kTwoPi, kBreathSeconds,
        [ref = engine::Ref<engine::GameObject>(badge)](float phase) {
            if (!ref) return;
            const float shown = engine::Screen::reduceMotion() ? 0.0f : std::floor(phase / kBreathStep) * kBreathStep;
            const float s = 1.0f + 0.12f * std::sin(shown);
            ref->transform.localScale = {s, s, 1.0f};
        })
        .Loops(-1)
        .SetEase(engine::Ease::Linear);
}

}  // namespace

void BuildShareControls(engine::GameObject* startPanel) {
    engine::GameObject::Create("NativeShareMgr")->AddComponent<NativeShareMgr>()->subject = "Share Pawlinko";

    MakeButton(
        "ShareButton", startPanel, {-340, -450}, {310, 130}, "Share", palette::kSecondary,
        [] { NativeShareMgr::Instance()->ShareLink(); }, 46);
    MakeButton(
        "ScreenshotButton", startPanel, {0, -450}, {310, 130}, "Screenshot", palette::kSecondary,
        [] { NativeShareMgr::Instance()->ShareScreenShot(); }, 46);
    MakeButton(
        "RateButton", startPanel, {340, -450}, {310, 130}, "Rate", palette::kSecondary,
        [] { UIManager::Instance()->OpenStore(); }, 46);

    engine::Button* more = MakeButton("MoreGameButton", startPanel, {0, -630}, {520, 130}, "More games",
                                      palette::kAccent, nullptr, 46);
    engine::Image* badgeFace = MakePanel("MoreGameBadge", more->gameObject(), {235, 50}, {110, 64}, palette::kPrimary);
    badgeFace->raycastTarget = false;  // a tap on the badge is a tap on the button
    engine::GameObject* badge = badgeFace->gameObject();
    MakeLabel("Label", badge, {0, 0}, {110, 64}, "NEW", 32, palette::kWhite);
    Breathe(badge);
    // Given its badge as it is added: its first activation, at once, decides whether the badge shows.
    auto* button = more->gameObject()->AddComponent<MoreGameButton>(badge);
    more->onClick.AddListener([ref = engine::Ref<MoreGameButton>(button)] {
        if (ref) ref->OnPressMoreGameButton();
    });
}

}  // namespace scene
