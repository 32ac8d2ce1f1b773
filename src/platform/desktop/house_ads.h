// The desktop's ads service: house ads for the maker's other games, drawn as ordinary scene objects so
// they render through the normal renderer and run in headless worlds too. An interstitial is a full-screen
// card whose close control comes after a short wait; a rewarded video is a card that counts down and
// grants its reward only when the count reaches zero; a banner is a strip along the bottom of the screen.
// While a card is up the game's time stands still, as a phone pauses a game behind a full-screen ad, and
// the player's taps and back key go to the card alone; the back key closes it once it can be closed.
// The house serves without ad unit ids. Events are delivered on the main thread, in the order they happen.
#pragma once

#include <memory>
#include <string>

#include "engine/ads_sdk.h"

namespace desktop {

enum class HouseAdsMode {
    House,  // every load fills with a house ad
    Off,    // nothing ever fills: loads stay unanswered, nothing shows
    Fail,   // every load fails with an error message
};

struct HouseAdsOptions {
    HouseAdsMode mode = HouseAdsMode::House;
    float bannerHeight = 150.0f;     // layout units of the strip at the bottom of the canvas
    double closeDelaySeconds = 3.0;  // real time before an interstitial can be closed
    double rewardSeconds = 5.0;      // real time a rewarded video runs before it pays
};

struct HouseAdsCore;

class HouseAds : public engine::AdsSdk {
public:
    // Installs itself as the service in use until it is destroyed.
    explicit HouseAds(HouseAdsOptions options = {});
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<engine::BannerView> CreateBanner(const std::string& adUnitId, engine::AdSize size,
                                                     engine::AdPosition position) override;
    std::shared_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<engine::RewardedAd> CreateRewarded(const std::string& adUnitId) override;

    // Names of the objects it draws, for tests and screenshots.
    static constexpr const char* kCardName = "HouseAdCard";
    static constexpr const char* kCloseName = "HouseAdClose";
    static constexpr const char* kBannerName = "HouseAdBanner";

    // Parses "house", "off" or "fail"; false for anything else.
    static bool ParseMode(const std::string& text, HouseAdsMode& mode);

private:
    std::shared_ptr<HouseAdsCore> core_;
    engine::AdsSdk* previous_ = nullptr;
};

}  // namespace desktop
