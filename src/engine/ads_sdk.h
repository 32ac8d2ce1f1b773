// The mobile ads service the game talks to: banner, interstitial and rewarded ads, their load and show
// calls and their events. A backend implements AdsSdk (a fake for tests, the house ads on the desktop);
// Ads::sdk() is the one in use, or a silent one that never fills when none was installed.
//
// Every event reaches its subscribers on the main thread, between or inside frames, never from another
// thread: a backend with background work queues its events and delivers them at a frame boundary.
// A subscriber may drop (and so free) the very ad object whose event it is handling.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a load asks for. Ours carries nothing: no keywords, extras or test devices.
struct AdRequest {};

enum class AdSize : int { SmartBanner = 0 };  // full screen width, height chosen by the service
enum class AdPosition : int { Bottom = 0 };

struct Reward {
    double amount = 0.0;
    std::string type;
};

// One event of an ad object. Subscribers run in the order they subscribed; each subscription is noted
// by name on its ad object, so a test can see what was subscribed and in which order.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(const Args&...)>;
    AdEvent(std::vector<std::string>* record, const char* name) : record_(record), name_(name) {}

    void Subscribe(Handler handler) {
        if (record_) record_->push_back(name_);
        handlers_.push_back(std::move(handler));
    }
    void Raise(const Args&... args) const {
        auto copy = handlers_;  // a handler may subscribe more, or drop the object
        for (const auto& h : copy)
            if (h) h(args...);
    }
    size_t count() const { return handlers_.size(); }

private:
    std::vector<std::string>* record_;
    const char* name_;
    std::vector<Handler> handlers_;
};

class AdObject {
public:
    virtual ~AdObject() = default;
    AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;
    // The names of the events subscribed so far, in subscription order.
    const std::vector<std::string>& subscriptions() const { return subscriptions_; }

protected:
    std::vector<std::string> subscriptions_;
};

class BannerView : public AdObject {
public:
    AdEvent<> OnAdLoaded{&subscriptions_, "loaded"};
    AdEvent<std::string> OnAdFailedToLoad{&subscriptions_, "failed to load"};
    AdEvent<> OnAdOpening{&subscriptions_, "opening"};
    AdEvent<> OnAdClosed{&subscriptions_, "closed"};
    AdEvent<> OnAdLeavingApplication{&subscriptions_, "leaving application"};

    // A banner shows itself as soon as it has loaded, unless it was hidden.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class InterstitialAd : public AdObject {
public:
    AdEvent<> OnAdLoaded{&subscriptions_, "loaded"};
    AdEvent<std::string> OnAdFailedToLoad{&subscriptions_, "failed to load"};
    AdEvent<> OnAdOpening{&subscriptions_, "opening"};
    AdEvent<> OnAdClosed{&subscriptions_, "closed"};
    AdEvent<> OnAdLeavingApplication{&subscriptions_, "leaving application"};

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;  // an ad is shown once: false again once shown
    virtual void Show() = 0;
    virtual void Destroy() = 0;  // releases what the service holds; the object stays inert
};

class RewardedAd : public AdObject {
public:
    AdEvent<> OnAdLoaded{&subscriptions_, "loaded"};
    AdEvent<std::string> OnAdFailedToLoad{&subscriptions_, "failed to load"};
    AdEvent<> OnAdOpening{&subscriptions_, "opening"};
    AdEvent<std::string> OnAdFailedToShow{&subscriptions_, "failed to show"};
    // Reported before the closing of the same ad.
    AdEvent<Reward> OnUserEarnedReward{&subscriptions_, "user earned reward"};
    AdEvent<> OnAdClosed{&subscriptions_, "closed"};

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
};

class Ads {
public:
    // The service in use: the installed one, else one that never fills and never reports.
    static AdsSdk& sdk();
    // Installs a backend (none: back to the silent one); returns the one it replaces. The caller keeps
    // ownership and uninstalls it before destroying it.
    static AdsSdk* Use(AdsSdk* backend);
};

}  // namespace engine
