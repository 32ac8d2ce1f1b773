// The ads service in use, and the silent one that stands in when no backend was installed: its ads
// never load and it never raises an event, as a service with nothing to serve.
#include "engine/ads_sdk.h"

namespace engine {
namespace {

class SilentBanner : public BannerView {
public:
    void LoadAd(const AdRequest&) override {}
    void Show() override {}
    void Hide() override {}
};

class SilentInterstitial : public InterstitialAd {
public:
    void LoadAd(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
};

class SilentRewarded : public RewardedAd {
public:
    void LoadAd(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

class SilentSdk : public AdsSdk {
public:
    void Initialize(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    std::shared_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override {
        return std::make_shared<SilentBanner>();
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string&) override {
        return std::make_shared<SilentInterstitial>();
    }
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string&) override {
        return std::make_shared<SilentRewarded>();
    }
};

SilentSdk& Silent() {
    static SilentSdk silent;
    return silent;
}

// Process-wide: the installed ads SDK (the house ads on a desktop, a test's fake), else the silent one.
AdsSdk*& Installed() {
    static AdsSdk* installed = nullptr;
    return installed;
}

}  // namespace

AdsSdk& Ads::sdk() { return Installed() ? *Installed() : Silent(); }

AdsSdk* Ads::Use(AdsSdk* backend) {
    AdsSdk* previous = Installed();
    Installed() = backend;
    return previous;
}

}  // namespace engine
