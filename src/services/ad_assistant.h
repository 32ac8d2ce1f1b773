// The ad controller: the game's only contact with the ads service. It keeps the banner in step with the
// pages, shows interstitials at the play controller's request and rewarded videos for the board's offers,
// runs each caller's continuation at most once, and logs every event the service reports.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ads_sdk.h"
#include "engine/component.h"
#include "engine/object.h"

enum class AdType : std::int32_t { BannerAd = 0, InterstitialAd = 1, RewardedAd = 2 };

class AdAssistant : public engine::Component {
public:
    // The one live controller; a second copy destroys its own object when created. Process-wide and
    // weak: the board's offers and the result pages reach the ads through it; the headless world fixture
    // empties it at its start.
    static inline engine::Ref<AdAssistant> Instance;

    // Ad unit ids, one per field, for the two phone platforms (deployment data of the scene).
    std::string androidBannerIds;
    std::string androidInterstitialIds;
    std::string androidRewardedIds;
    std::string iosBannerIds;
    std::string iosInterstitialIds;
    std::string iosRewardedIds;

    std::function<void()> callBackInterstitialAd;  // run once when the interstitial opportunity is over
    std::function<void()> callBackRewardedAd;      // run once when the player earns the reward
    // Run once when a video closes before its reward: what declining means depends on the offer, so the
    // caller says. Without one, an early close simply goes back to what was on screen.
    std::function<void()> callBackRewardedAdSkipped;

    std::shared_ptr<engine::BannerView> bannerAd;
    std::shared_ptr<engine::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::RewardedAd> rewardedAd;

    bool isBannerShow = false;
    bool isBannerAdLoaded = false;
    bool isRewardedAd = false;  // a reward was earned since the last interstitial show request

    engine::AdRequest GetAdsRequest() const { return {}; }
    std::string GetAdMobIDs(AdType adType) const;

    void RequestBannerAd();
    void ShowBannerAd();
    void HideBannerAd();

    void RequestInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();

    void RequestRewardedAd();
    void ShowRewardedAd();

    void SetCallbackInterstitialAd(std::function<void()> callback);
    void SetCallbackRewardedAd(std::function<void()> callback);
    void SetCallbackRewardedAdSkipped(std::function<void()> callback);

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeavingApplication();
    // Interstitial events.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeavingApplication();
    // Rewarded events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const engine::Reward& reward);
    void HandleRewardedAdClosed();

protected:
    void Awake() override;
    void Start() override;

private:
    bool IsLive() const { return Instance.get() == this; }
};
