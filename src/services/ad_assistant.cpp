// The ad controller: requests with their event subscriptions, the banner that follows the pages, the
// interstitial and rewarded shows, and one handler per event of the ads service.
#include "services/ad_assistant.h"

#include <cstdio>
#include <cstdlib>

#include "common/utilities.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "ui/dialog_message.h"

namespace {

// A continuation runs at most once: it leaves its slot before it runs, so that it may store a new
// continuation in the same slot, and a second event for the same ad finds nothing to run.
void RunOnce(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> continuation = std::move(slot);
    // A moved-from std::function is left in an unspecified state, so the slot is emptied
    // explicitly for the test above to work next time.
    slot = nullptr;
    continuation();
}

// The default text form of a double: the shortest that reads back as the same value ("1", "2.5", "0.1").
std::string DoubleText(double value) {
    char text[32];
    // Tries 15, 16 and then 17 significant digits and stops at the first that reads back equal.
    // 0.1 passes at 15, while the sum 0.1 + 0.2 needs all 17 and prints as 0.30000000000000004.
    // Seventeen digits are enough for a finite double, and the longest such text, 24 characters,
    // fits the buffer.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

// The videos' service as the player knows it: Google's on Android; elsewhere (a desktop, a browser) there
// is no such service, only the game's own video ads.
std::string VideoServiceTitle() {
    return engine::Application::platform() == engine::RuntimePlatform::Android ? "Google Play Services" : "Video ads";
}

}  // namespace

void AdAssistant::Awake() {
    // A second copy gives way only to a controller that is staying. If the existing one is already
    // marked for destruction, the new copy takes over Instance instead.
    if (Instance && !IsLive() && !Instance->destroyRequested()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AdAssistant::Start() {
    // Destroying the object in Awake doesn't rule out a later Start, and a copy that went on would
    // request ads of its own.
    if (!IsLive()) return;  // a second copy on its way out
    engine::Ads::sdk().Initialize([] {});
    // Both full-screen ads are requested ahead of need so they can load before a show is asked
    // for. The banner is left to the first ShowBannerAd.
    RequestInterstitialAd();
    RequestRewardedAd();
}

// Picks the pair of ids for the ad type first, then one of the two by platform. A platform other
// than the two phones gets an empty id, and the requests still go ahead with it.
std::string AdAssistant::GetAdMobIDs(AdType adType) const {
    const std::string* android = nullptr;
    const std::string* ios = nullptr;
    switch (adType) {
        case AdType::BannerAd:
            android = &androidBannerIds;
            ios = &iosBannerIds;
            break;
        case AdType::InterstitialAd:
            android = &androidInterstitialIds;
            ios = &iosInterstitialIds;
            break;
        case AdType::RewardedAd:
            android = &androidRewardedIds;
            ios = &iosRewardedIds;
            break;
        default: return "";
    }
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::IPhonePlayer: return *ios;
        case engine::RuntimePlatform::Android: return *android;
        default: return "";
    }
}

void AdAssistant::RequestBannerAd() {
    bannerAd = engine::Ads::sdk().CreateBanner(GetAdMobIDs(AdType::BannerAd), engine::AdSize::SmartBanner,
                                               engine::AdPosition::Bottom);
    if (!bannerAd) return;
    // Each handler captures this handle and tests it when the event arrives, since the ad may
    // outlive the controller. A plain this pointer would dangle in that case.
    engine::Ref<AdAssistant> self(this);
    bannerAd->OnAdLoaded.Subscribe([self] {
        if (self) self->HandleAdLoaded();
    });
    bannerAd->OnAdFailedToLoad.Subscribe([self](const std::string& message) {
        if (self) self->HandleAdFailedToLoad(message);
    });
    bannerAd->OnAdOpening.Subscribe([self] {
        if (self) self->HandleAdOpened();
    });
    bannerAd->OnAdClosed.Subscribe([self] {
        if (self) self->HandleAdClosed();
    });
    bannerAd->OnAdLeavingApplication.Subscribe([self] {
        if (self) self->HandleAdLeavingApplication();
    });
    // Loading starts after the subscriptions, so that even an event raised during this call finds
    // its handler. The other two requests keep the same order.
    bannerAd->LoadAd(GetAdsRequest());
}

void AdAssistant::ShowBannerAd() {
    engine::Log::Info("Banner showed");
    // Repeated calls do nothing until HideBannerAd clears the flag. That holds after a failed load
    // too: the failure handler leaves isBannerShow set, so a new banner is requested on the first
    // show after a hide.
    if (isBannerShow) return;
    isBannerShow = true;
    if (bannerAd && isBannerAdLoaded) {
        bannerAd->Show();
    } else {
        RequestBannerAd();  // the service displays the new banner once it has loaded
    }
}

void AdAssistant::HideBannerAd() {
    isBannerShow = false;
    // The banner is hidden but kept, along with its loaded flag, so the next show can reuse it
    // without a new request.
    if (bannerAd) bannerAd->Hide();
}

void AdAssistant::RequestInterstitialAd() {
    interstitialAd = engine::Ads::sdk().CreateInterstitial(GetAdMobIDs(AdType::InterstitialAd));
    if (!interstitialAd) return;
    engine::Ref<AdAssistant> self(this);
    interstitialAd->OnAdLoaded.Subscribe([self] {
        if (self) self->HandleInterstitialLoaded();
    });
    interstitialAd->OnAdFailedToLoad.Subscribe([self](const std::string& message) {
        if (self) self->HandleInterstitialFailedToLoad(message);
    });
    interstitialAd->OnAdOpening.Subscribe([self] {
        if (self) self->HandleInterstitialOpened();
    });
    interstitialAd->OnAdClosed.Subscribe([self] {
        if (self) self->HandleInterstitialClosed();
    });
    interstitialAd->OnAdLeavingApplication.Subscribe([self] {
        if (self) self->HandleInterstitialLeavingApplication();
    });
    interstitialAd->LoadAd(GetAdsRequest());
}

void AdAssistant::ShowInterstitialAd() {
    isRewardedAd = false;
    if (interstitialAd && interstitialAd->IsLoaded()) {
        interstitialAd->Show();  // the continuation runs when the ad closes
        return;
    }
    // Starts loading an ad for a later call; the current one doesn't wait for it. If the load
    // fails at once, HandleInterstitialFailedToLoad has already run the continuation, and the
    // RunOnce that follows finds an empty slot.
    RequestInterstitialAd();
    RunOnce(callBackInterstitialAd);  // the caller's flow goes on without an ad
}

void AdAssistant::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

void AdAssistant::RequestRewardedAd() {
    rewardedAd = engine::Ads::sdk().CreateRewarded(GetAdMobIDs(AdType::RewardedAd));
    if (!rewardedAd) return;
    engine::Ref<AdAssistant> self(this);
    rewardedAd->OnAdLoaded.Subscribe([self] {
        if (self) self->HandleRewardedAdLoaded();
    });
    rewardedAd->OnAdFailedToLoad.Subscribe([self](const std::string& message) {
        if (self) self->HandleRewardedAdFailedToLoad(message);
    });
    rewardedAd->OnAdOpening.Subscribe([self] {
        if (self) self->HandleRewardedAdOpening();
    });
    rewardedAd->OnAdFailedToShow.Subscribe([self](const std::string& message) {
        if (self) self->HandleRewardedAdFailedToShow(message);
    });
    rewardedAd->OnUserEarnedReward.Subscribe([self](const engine::Reward& reward) {
        if (self) self->HandleUserEarnedReward(reward);
    });
    rewardedAd->OnAdClosed.Subscribe([self] {
        if (self) self->HandleRewardedAdClosed();
    });
    rewardedAd->LoadAd(GetAdsRequest());
}

void AdAssistant::ShowRewardedAd() {
    // Without a connection no video can come; the stored reward continuation waits, unrun.
    if (!Utilities::IsInternetAvailable()) {
        DialogMessage::Instance()->OpenDialog(VideoServiceTitle(), "No Internet", nullptr);
        return;
    }
    // The video is shown only if it has loaded by now. Otherwise the player gets a message and a
    // new request starts, but the loaded handler only logs, so the player has to ask again. The
    // reward continuation stays stored meanwhile.
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return;
    }
    DialogMessage::Instance()->OpenDialog(VideoServiceTitle(), "Not available. Try again", nullptr);
    RequestRewardedAd();
}

// Must be called before ShowInterstitialAd, which may run the continuation before it returns. A
// continuation still waiting in the slot is replaced without being run.
void AdAssistant::SetCallbackInterstitialAd(std::function<void()> callback) {
    callBackInterstitialAd = std::move(callback);
}

// Only an earned reward empties this slot. A video that fails to load, fails to show or is closed
// early leaves the continuation in place until another call replaces it.
void AdAssistant::SetCallbackRewardedAd(std::function<void()> callback) { callBackRewardedAd = std::move(callback); }

void AdAssistant::SetCallbackRewardedAdSkipped(std::function<void()> callback) {
    callBackRewardedAdSkipped = std::move(callback);
}

void AdAssistant::HandleAdLoaded() {
    engine::Log::Info("HandleAdLoaded event received");
    // ShowBannerAd reads this flag to choose between showing the banner it has and requesting
    // another.
    isBannerAdLoaded = true;
}

void AdAssistant::HandleAdFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    isBannerAdLoaded = false;
}

void AdAssistant::HandleAdOpened() { engine::Log::Info("HandleAdOpened event received"); }

void AdAssistant::HandleAdClosed() { engine::Log::Info("HandleAdClosed event received"); }

void AdAssistant::HandleAdLeavingApplication() { engine::Log::Info("HandleAdLeavingApplication event received"); }

void AdAssistant::HandleInterstitialLoaded() { engine::Log::Info("HandleAdLoaded event received"); }

void AdAssistant::HandleInterstitialFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    // A failed load counts as the end of the opportunity, so a caller waiting on the interstitial
    // isn't left stuck. When no continuation is stored, this does nothing.
    RunOnce(callBackInterstitialAd);
}

void AdAssistant::HandleInterstitialOpened() { engine::Log::Info("HandleAdOpened event received"); }

void AdAssistant::HandleInterstitialClosed() {
    engine::Log::Info("HandleAdClosed event received");
    // The usual end of a shown interstitial: the caller's flow resumes here, after the ad has gone
    // from the screen, and not when Show returns.
    RunOnce(callBackInterstitialAd);
}

void AdAssistant::HandleInterstitialLeavingApplication() {
    engine::Log::Info("HandleAdLeavingApplication event received");
}

void AdAssistant::HandleRewardedAdLoaded() { engine::Log::Info("HandleRewardedAdLoaded event received"); }

void AdAssistant::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdAssistant::HandleRewardedAdOpening() { engine::Log::Info("HandleRewardedAdOpening event received"); }

void AdAssistant::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
}

void AdAssistant::HandleUserEarnedReward(const engine::Reward& reward) {
    callBackRewardedAdSkipped = nullptr;  // this video was not skipped
    RunOnce(callBackRewardedAd);
    isRewardedAd = true;
    engine::Log::Info("HandleRewardedAdRewardedAded event received for " + DoubleText(reward.amount) + " " +
                      reward.type);
}

void AdAssistant::HandleRewardedAdClosed() {
    engine::Log::Info("HandleRewardedAdClosed event received");
    // A reward earned since the last interstitial request still counts as this video's: no skip then.
    if (isRewardedAd) {
        callBackRewardedAdSkipped = nullptr;
        return;
    }
    RunOnce(callBackRewardedAdSkipped);
}
