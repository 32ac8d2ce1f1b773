// The house ads service: ad objects that load at once (or never, or fail, as the mode says), a driver
// object that runs every frame to deliver the events and time the cards, and the cards and strips.
#include "platform/desktop/house_ads.h"

#include <cstdio>
#include <deque>
#include <exception>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/world.h"
#include "platform/desktop/house_ad_art.h"

namespace desktop {

class HouseBanner;
class HouseInterstitial;
class HouseRewarded;

namespace {
constexpr const char* kFailMessage = "Network error: the house ads are set to fail every request";
constexpr const char* kBusyMessage = "Another ad is showing";
}  // namespace

struct HouseAdsCore : std::enable_shared_from_this<HouseAdsCore> {
    HouseAdsOptions options;
    std::vector<std::function<void()>> pending;  // events in the order they happened
    engine::Ref<engine::GameObject> driver;
    int nextGame = 0;

    struct Strip {
        std::weak_ptr<HouseBanner> banner;
        engine::Ref<engine::GameObject> root;
    };
    std::vector<Strip> strips;

    struct Card {
        // An ad on screen is held until it has closed, as a phone's service does, so its closing is
        // reported even when the game has meanwhile let go of it.
        std::shared_ptr<engine::AdObject> ad;
        bool rewarded = false;
        house_art::CardParts parts;
        engine::Ref<engine::GameObject> root;
        double elapsed = 0.0;
        bool paid = false;
        unsigned long long shownInFrame = 0;
    };
    std::deque<Card> cards;  // the front one is up; the others wait their turn

    void EnsureDriver();
    void Queue(std::function<void()> event) { pending.push_back(std::move(event)); }
    void Frame();
    void Deliver();
    void SyncStrips();
    void Register(const std::shared_ptr<HouseBanner>& banner) { strips.push_back({banner, nullptr}); }
    void OpenCard(std::shared_ptr<engine::AdObject> ad, bool rewarded);
    void RaiseCard();
    void TickCard(double dt);
    void TakeBackKey();
    void CloseCard();
    void ReleaseGame();
    void Teardown();
};

namespace {

// Runs every frame on a surviving object: times the card that is up and delivers the events.
class HouseAdsDriver : public engine::Component {
public:
    explicit HouseAdsDriver(std::weak_ptr<HouseAdsCore> core) : core_(std::move(core)) {}

protected:
    void Update() override {
        if (auto core = core_.lock()) core->Frame();
    }

private:
    std::weak_ptr<HouseAdsCore> core_;
};

template <class Ad, class Fn>
std::function<void()> For(const std::shared_ptr<Ad>& ad, Fn fn) {
    std::weak_ptr<Ad> weak = ad;
    return [weak, fn] {
        // A dropped ad reports nothing more; a live one is held while its subscribers run.
        if (std::shared_ptr<Ad> held = weak.lock()) fn(*held);
    };
}

}  // namespace

class HouseBanner : public engine::BannerView, public std::enable_shared_from_this<HouseBanner> {
public:
    explicit HouseBanner(std::weak_ptr<HouseAdsCore> core) : core_(std::move(core)) {}
    bool loaded = false;
    bool hidden = false;
    int game = 0;

    void LoadAd(const engine::AdRequest&) override {
        auto core = core_.lock();
        if (!core) return;
        core->EnsureDriver();
        if (core->options.mode == HouseAdsMode::House) {
            game = core->nextGame++;
            core->Queue(For(shared_from_this(), [](HouseBanner& b) {
                b.loaded = true;
                b.OnAdLoaded.Raise();
            }));
        } else if (core->options.mode == HouseAdsMode::Fail) {
            core->Queue(For(shared_from_this(), [](HouseBanner& b) {
                b.loaded = false;
                b.OnAdFailedToLoad.Raise(kFailMessage);
            }));
        }
    }
    void Show() override { hidden = false; }
    void Hide() override { hidden = true; }

private:
    std::weak_ptr<HouseAdsCore> core_;
};

class HouseInterstitial : public engine::InterstitialAd, public std::enable_shared_from_this<HouseInterstitial> {
public:
    explicit HouseInterstitial(std::weak_ptr<HouseAdsCore> core) : core_(std::move(core)) {}
    bool loaded = false;
    bool destroyed = false;

    void LoadAd(const engine::AdRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed) return;
        core->EnsureDriver();
        if (core->options.mode == HouseAdsMode::House) {
            core->Queue(For(shared_from_this(), [](HouseInterstitial& ad) {
                if (ad.destroyed) return;
                ad.loaded = true;
                ad.OnAdLoaded.Raise();
            }));
        } else if (core->options.mode == HouseAdsMode::Fail) {
            core->Queue(
                For(shared_from_this(), [](HouseInterstitial& ad) { ad.OnAdFailedToLoad.Raise(kFailMessage); }));
        }
    }
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override {
        auto core = core_.lock();
        if (!core || !IsLoaded()) return;
        loaded = false;  // an ad is shown once
        core->OpenCard(shared_from_this(), false);
    }
    void Destroy() override {
        destroyed = true;
        loaded = false;
    }

private:
    std::weak_ptr<HouseAdsCore> core_;
};

class HouseRewarded : public engine::RewardedAd, public std::enable_shared_from_this<HouseRewarded> {
public:
    explicit HouseRewarded(std::weak_ptr<HouseAdsCore> core) : core_(std::move(core)) {}
    bool loaded = false;

    void LoadAd(const engine::AdRequest&) override {
        auto core = core_.lock();
        if (!core) return;
        core->EnsureDriver();
        if (core->options.mode == HouseAdsMode::House) {
            core->Queue(For(shared_from_this(), [](HouseRewarded& ad) {
                ad.loaded = true;
                ad.OnAdLoaded.Raise();
            }));
        } else if (core->options.mode == HouseAdsMode::Fail) {
            core->Queue(For(shared_from_this(), [](HouseRewarded& ad) { ad.OnAdFailedToLoad.Raise(kFailMessage); }));
        }
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        auto core = core_.lock();
        if (!core) return;
        if (!loaded || !core->cards.empty()) {
            core->Queue(For(shared_from_this(), [loaded = loaded](HouseRewarded& ad) {
                ad.OnAdFailedToShow.Raise(loaded ? kBusyMessage : "The ad has not loaded");
            }));
            return;
        }
        loaded = false;
        core->OpenCard(shared_from_this(), true);
    }

private:
    std::weak_ptr<HouseAdsCore> core_;
};

void HouseAdsCore::EnsureDriver() {
    if (driver || !engine::World::HasCurrent()) return;
    engine::GameObject* go = engine::GameObject::Create("HouseAds");
    go->AddComponent<HouseAdsDriver>(weak_from_this());
    engine::DontDestroyOnLoad(go);
    driver = go;
}

void HouseAdsCore::Frame() {
    // A video stands still while the game is away (another window has the focus), as the level does
    // behind its pause card: the player is not paid for a video nobody watched.
    const bool away = engine::World::HasCurrent() && !engine::World::Current().focused();
    TickCard(away ? 0.0 : engine::Time::unscaledDeltaTime());
    TakeBackKey();
    Deliver();
    SyncStrips();
    RaiseCard();
}

void HouseAdsCore::Deliver() {
    // Events raised while delivering (a subscriber loads a new ad) wait for the next round.
    std::vector<std::function<void()>> now;
    now.swap(pending);
    for (auto& event : now) event();
}

void HouseAdsCore::SyncStrips() {
    for (auto it = strips.begin(); it != strips.end();) {
        std::shared_ptr<HouseBanner> banner = it->banner.lock();
        if (!banner) {
            if (it->root) engine::Destroy(it->root.get());
            it = strips.erase(it);
            continue;
        }
        const bool visible = banner->loaded && !banner->hidden;
        if (visible && !it->root) {
            engine::GameObject* root = house_art::BuildBannerStrip(house_art::GameAt(banner->game),
                                                                   options.bannerHeight, HouseAds::kBannerName);
            engine::DontDestroyOnLoad(root);
            it->root = root;
        }
        if (it->root) {
            it->root->SetActive(visible);
            if (visible) it->root->SetSiblingIndex(static_cast<int>(engine::World::Current().scene().roots().size()));
        }
        ++it;
    }
}

void HouseAdsCore::OpenCard(std::shared_ptr<engine::AdObject> ad, bool rewarded) {
    EnsureDriver();
    Card card;
    card.ad = std::move(ad);
    card.rewarded = rewarded;
    cards.push_back(std::move(card));
    if (cards.size() == 1) RaiseCard();
}

// Builds the front card if it is not up yet, and keeps it drawn above everything else.
void HouseAdsCore::RaiseCard() {
    if (cards.empty()) return;
    Card& card = cards.front();
    if (!card.root) {
        std::weak_ptr<HouseAdsCore> weak = weak_from_this();
        card.parts = house_art::BuildCard(house_art::GameAt(nextGame++), card.rewarded, HouseAds::kCardName,
                                          HouseAds::kCloseName, [weak] {
                                              if (auto core = weak.lock()) core->CloseCard();
                                          });
        card.root = card.parts.root;
        card.shownInFrame = engine::Time::frameCount();
        engine::DontDestroyOnLoad(card.parts.root);
        // The game stands still behind a full-screen ad and hears nothing of the player, whatever page
        // opens or closes under it; the pages keep their own time scale for when the card goes.
        engine::World& world = engine::World::Current();
        world.SetInputLayer(card.root.get());
        world.HoldGameTime(this, true);
        TickCard(0.0);
        Queue([ad = card.ad] {
            if (auto* i = dynamic_cast<engine::InterstitialAd*>(ad.get())) i->OnAdOpening.Raise();
            if (auto* r = dynamic_cast<engine::RewardedAd*>(ad.get())) r->OnAdOpening.Raise();
        });
    }
    card.root->SetSiblingIndex(static_cast<int>(engine::World::Current().scene().roots().size()));
}

void HouseAdsCore::TickCard(double dt) {
    if (cards.empty() || !cards.front().root) return;
    Card& card = cards.front();
    card.elapsed += dt;
    char text[48];
    if (!card.rewarded) {
        const double left = options.closeDelaySeconds - card.elapsed;
        const bool open = left <= 0.0;
        card.parts.close->interactable = open;
        if (open) {
            card.parts.closeLabel->text = "X";
        } else {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(left) + 1);
            card.parts.closeLabel->text = text;
        }
        return;
    }
    const double length = options.rewardSeconds > 0.0 ? options.rewardSeconds : 0.0;
    const double share = length > 0.0 ? card.elapsed / length : 1.0;
    card.parts.progress->SetFillAmount(static_cast<float>(share));
    if (share >= 1.0 && !card.paid) {
        card.paid = true;
        Queue([ad = card.ad] {
            if (auto* r = dynamic_cast<engine::RewardedAd*>(ad.get())) r->OnUserEarnedReward.Raise({1.0, "Reward"});
        });
    }
    if (card.paid) {
        card.parts.status->text = "Reward granted";
    } else {
        std::snprintf(text, sizeof text, "Reward in %d s", static_cast<int>(length - card.elapsed) + 1);
        card.parts.status->text = text;
    }
}

// The back key closes the card as its close control does, once that control can be used: an interstitial
// after its wait, a rewarded video at any time (before its end that is closing it early, for nothing).
void HouseAdsCore::TakeBackKey() {
    if (cards.empty() || !cards.front().root) return;
    const Card& card = cards.front();
    if (!engine::Input::GetKeyDown(engine::Key::Escape, card.root.get())) return;
    if (card.parts.close && card.parts.close->interactable) CloseCard();
}

void HouseAdsCore::ReleaseGame() {
    if (!engine::World::HasCurrent()) return;
    engine::World& world = engine::World::Current();
    world.SetInputLayer(nullptr);
    world.HoldGameTime(this, false);
}

void HouseAdsCore::CloseCard() {
    if (cards.empty() || !cards.front().root) return;
    // The second tap of a double tap that closed the card before must not close the one that follows.
    if (cards.front().shownInFrame == engine::Time::frameCount()) return;
    Card card = std::move(cards.front());
    cards.pop_front();
    if (card.root) engine::Destroy(card.root.get());
    // Give the game back before anyone hears of the closing, so a page the closing opens is heard.
    ReleaseGame();
    Queue([ad = card.ad] {
        if (auto* i = dynamic_cast<engine::InterstitialAd*>(ad.get())) i->OnAdClosed.Raise();
        if (auto* r = dynamic_cast<engine::RewardedAd*>(ad.get())) r->OnAdClosed.Raise();
    });
    Deliver();
    RaiseCard();
}

void HouseAdsCore::Teardown() {
    if (!engine::World::HasCurrent()) return;
    for (Card& card : cards)
        if (card.root) engine::Destroy(card.root.get());
    for (Strip& strip : strips)
        if (strip.root) engine::Destroy(strip.root.get());
    if (driver) engine::Destroy(driver.get());
    ReleaseGame();
}

HouseAds::HouseAds(HouseAdsOptions options) : core_(std::make_shared<HouseAdsCore>()) {
    core_->options = options;
    previous_ = engine::Ads::Use(this);
}

HouseAds::~HouseAds() {
    // While an exception unwinds, the world goes next and takes the cards with it; destroying them here
    // would allocate, and a second exception thrown from a destructor ends the program on the spot.
    if (std::uncaught_exceptions() == 0) core_->Teardown();
    if (&engine::Ads::sdk() == this) engine::Ads::Use(previous_);
}

void HouseAds::Initialize(std::function<void()> onComplete) {
    core_->EnsureDriver();
    if (onComplete) core_->Queue(std::move(onComplete));
}

std::shared_ptr<engine::BannerView> HouseAds::CreateBanner(const std::string&, engine::AdSize, engine::AdPosition) {
    auto banner = std::make_shared<HouseBanner>(core_);
    core_->Register(banner);
    return banner;
}

std::shared_ptr<engine::InterstitialAd> HouseAds::CreateInterstitial(const std::string&) {
    return std::make_shared<HouseInterstitial>(core_);
}

std::shared_ptr<engine::RewardedAd> HouseAds::CreateRewarded(const std::string&) {
    return std::make_shared<HouseRewarded>(core_);
}

bool HouseAds::ParseMode(const std::string& text, HouseAdsMode& mode) {
    if (text == "house")
        mode = HouseAdsMode::House;
    else if (text == "off")
        mode = HouseAdsMode::Off;
    else if (text == "fail")
        mode = HouseAdsMode::Fail;
    else
        return false;
    return true;
}

}  // namespace desktop
