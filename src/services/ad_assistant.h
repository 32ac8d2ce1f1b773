// The ad controller, as far as the pages and the play controller need it today: the banner wish that
// follows the pages and the interstitial slot. No ads SDK is wired in yet, so no interstitial is ever
// loaded and a show request runs its continuation at once, exactly as when no ad can be shown.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/object.h"

class AdAssistant : public engine::Component {
public:
    // The one live controller; empty until one is created (callers then carry on without ads).
    static inline engine::Ref<AdAssistant> Instance;

    std::function<void()> callBackInterstitialAd;
    std::function<void()> callBackRewardedAd;
    bool isBannerShow = false;
    bool isBannerAdLoaded = false;
    bool isRewardedAd = false;

    void ShowBannerAd();
    void HideBannerAd();
    void RequestInterstitialAd();
    void ShowInterstitialAd();
    void SetCallbackInterstitialAd(std::function<void()> callback);
    void RequestRewardedAd();
    void ShowRewardedAd();
    void SetCallbackRewardedAd(std::function<void()> callback);

    int interstitialRequests() const { return interstitialRequests_; }

protected:
    void Awake() override;

private:
    int interstitialRequests_ = 0;
};
