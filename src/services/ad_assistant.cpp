// The ad controller's least body: the banner flag, and interstitial requests that never fill, so the
// continuation runs at once.
#include "services/ad_assistant.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"

void AdAssistant::Awake() {
    if (Instance && Instance.get() != this && !Instance->destroyRequested()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AdAssistant::ShowBannerAd() {
    engine::Log::Info("Banner showed");
    if (isBannerShow) return;
    isBannerShow = true;
}

void AdAssistant::HideBannerAd() { isBannerShow = false; }

void AdAssistant::RequestInterstitialAd() { ++interstitialRequests_; }

void AdAssistant::ShowInterstitialAd() {
    isRewardedAd = false;
    // Nothing is ever loaded without an ads SDK: request a fresh one and let the caller's flow go on.
    RequestInterstitialAd();
    if (callBackInterstitialAd) {
        auto callback = std::move(callBackInterstitialAd);
        callBackInterstitialAd = nullptr;
        callback();
    }
}

void AdAssistant::SetCallbackInterstitialAd(std::function<void()> callback) {
    callBackInterstitialAd = std::move(callback);
}

void AdAssistant::RequestRewardedAd() {}

// Without an ads SDK no video is ever loaded: the stored reward continuation waits, unrun.
void AdAssistant::ShowRewardedAd() {}

void AdAssistant::SetCallbackRewardedAd(std::function<void()> callback) {
    callBackRewardedAd = std::move(callback);
}
