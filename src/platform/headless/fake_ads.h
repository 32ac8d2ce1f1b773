// An ads service for tests: it records what the game asks of it and raises an event only when the test
// says so, so each load, show, close and reward happens exactly when a test wants it. Installed as the
// service in use for as long as it lives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ads_sdk.h"

namespace headless {

class FakeBanner : public engine::BannerView {
public:
    std::string adUnitId;
    int loads = 0;
    int shows = 0;
    int hides = 0;
    bool loaded = false;
    bool hidden = false;
    // On screen: loaded and not hidden (a banner displays itself once loaded).
    bool visible() const { return loaded && !hidden; }

    void LoadAd(const engine::AdRequest&) override { ++loads; }
    void Show() override {
        ++shows;
        hidden = false;
    }
    void Hide() override {
        ++hides;
        hidden = true;
    }

    void CompleteLoad();
    void FailLoad(const std::string& message);
};

class FakeInterstitial : public engine::InterstitialAd {
public:
    std::string adUnitId;
    int loads = 0;
    int shows = 0;
    bool loaded = false;
    bool showing = false;
    bool destroyed = false;

    void LoadAd(const engine::AdRequest&) override { ++loads; }
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override;
    void Destroy() override { destroyed = true; }

    void CompleteLoad();
    void FailLoad(const std::string& message);
    void Close();  // the player closes the ad that shows
    void LeaveApplication();
};

class FakeRewarded : public engine::RewardedAd {
public:
    std::string adUnitId;
    int loads = 0;
    int shows = 0;
    bool loaded = false;
    bool showing = false;

    void LoadAd(const engine::AdRequest&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override;

    void CompleteLoad();
    void FailLoad(const std::string& message);
    void FailToShow(const std::string& message);
    void EarnReward(double amount, const std::string& type);
    void Close();
    // Watched to the end: the reward, then the closing, as the service reports them.
    void WatchToTheEnd(double amount = 1.0, const std::string& type = "coins");
};

class FakeAds : public engine::AdsSdk {
public:
    FakeAds();
    ~FakeAds() override;
    FakeAds(const FakeAds&) = delete;
    FakeAds& operator=(const FakeAds&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<engine::BannerView> CreateBanner(const std::string& adUnitId, engine::AdSize size,
                                                     engine::AdPosition position) override;
    std::shared_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<engine::RewardedAd> CreateRewarded(const std::string& adUnitId) override;

    int initializations = 0;
    // Every object made, oldest first; the fake keeps them so a test can still reach a dropped one.
    std::vector<std::shared_ptr<FakeBanner>> banners;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    std::vector<std::shared_ptr<FakeRewarded>> rewardeds;

    FakeBanner* banner() const { return banners.empty() ? nullptr : banners.back().get(); }
    FakeInterstitial* interstitial() const { return interstitials.empty() ? nullptr : interstitials.back().get(); }
    FakeRewarded* rewarded() const { return rewardeds.empty() ? nullptr : rewardeds.back().get(); }

private:
    engine::AdsSdk* previous_ = nullptr;
};

}  // namespace headless
