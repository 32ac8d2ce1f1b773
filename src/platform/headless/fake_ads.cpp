// The test-driven ads service: loads and events happen when the test calls for them.
#include "platform/headless/fake_ads.h"

namespace headless {

// Plays the ads service by hand: the load and show requests the game makes are counted, and the
// test then calls the completing methods to set the state and raise the matching event. Flags
// change before the event goes out, so a handler that asks the ad about itself already sees the
// new state. FakeAds hands out these objects while keeping a share of each, and puts itself in use
// on construction and steps back on destruction.
void FakeBanner::CompleteLoad() {
    loaded = true;
    OnAdLoaded.Raise();
}

void FakeBanner::FailLoad(const std::string& message) {
    loaded = false;
    OnAdFailedToLoad.Raise(message);
}

void FakeInterstitial::Show() {
    ++shows;
    // The call is counted even when it is refused. IsLoaded also covers a destroyed ad, so Show
    // after Destroy raises nothing.
    if (!IsLoaded()) return;
    loaded = false;  // an ad is shown once
    showing = true;
    OnAdOpening.Raise();
}

void FakeInterstitial::CompleteLoad() {
    loaded = true;
    OnAdLoaded.Raise();
}

void FakeInterstitial::FailLoad(const std::string& message) {
    loaded = false;
    OnAdFailedToLoad.Raise(message);
}

void FakeInterstitial::Close() {
    showing = false;
    OnAdClosed.Raise();
}

void FakeInterstitial::LeaveApplication() { OnAdLeavingApplication.Raise(); }

void FakeRewarded::Show() {
    ++shows;
    if (!loaded) return;
    loaded = false;
    showing = true;
    OnAdOpening.Raise();
}

void FakeRewarded::CompleteLoad() {
    loaded = true;
    OnAdLoaded.Raise();
}

void FakeRewarded::FailLoad(const std::string& message) {
    loaded = false;
    OnAdFailedToLoad.Raise(message);
}

void FakeRewarded::FailToShow(const std::string& message) {
    showing = false;
    OnAdFailedToShow.Raise(message);
}

void FakeRewarded::EarnReward(double amount, const std::string& type) { OnUserEarnedReward.Raise({amount, type}); }

void FakeRewarded::Close() {
    showing = false;
    OnAdClosed.Raise();
}

// The order matters to handlers: when the closing arrives, the reward has already been reported.
void FakeRewarded::WatchToTheEnd(double amount, const std::string& type) {
    EarnReward(amount, type);
    Close();
}

FakeAds::FakeAds() : previous_(engine::Ads::Use(this)) {}

FakeAds::~FakeAds() {
    // Puts the former service back only while this fake is still the one in use; a service
    // installed after it stays in place.
    if (&engine::Ads::sdk() == this) engine::Ads::Use(previous_);
}

void FakeAds::Initialize(std::function<void()> onComplete) {
    ++initializations;
    // Completion runs inside this call, before Initialize returns. An empty function is skipped
    // because calling one throws.
    if (onComplete) onComplete();
}

std::shared_ptr<engine::BannerView> FakeAds::CreateBanner(const std::string& adUnitId, engine::AdSize,
                                                          engine::AdPosition) {
    auto banner = std::make_shared<FakeBanner>();
    banner->adUnitId = adUnitId;
    banners.push_back(banner);
    return banner;
}

std::shared_ptr<engine::InterstitialAd> FakeAds::CreateInterstitial(const std::string& adUnitId) {
    auto ad = std::make_shared<FakeInterstitial>();
    ad->adUnitId = adUnitId;
    interstitials.push_back(ad);
    return ad;
}

std::shared_ptr<engine::RewardedAd> FakeAds::CreateRewarded(const std::string& adUnitId) {
    auto ad = std::make_shared<FakeRewarded>();
    ad->adUnitId = adUnitId;
    rewardeds.push_back(ad);
    return ad;
}

}  // namespace headless
