// The ad controller over the test ads service: what it requests and subscribes, the banner that follows
// the pages, interstitials and rewarded videos loaded, not loaded, failed and closed early, the dialogs,
// the log lines, and continuations that run at most once.
#include "services/ad_assistant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "platform/headless/fake_ads.h"
#include "support/headless_world.h"
#include "ui/dialog_message.h"
#include "ui/ui_manager.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

// Drives one AdAssistant from both sides. A test calls the controller as the game would, then uses
// the fake's ads to report what the service does next, and checks the log, the dialog, the current
// page and the stored continuations. The fake is declared before the world, so it is destroyed
// after it and outlives the objects that use it. The raw pointers only refer to objects made in
// SetUp; nothing here releases them.
class AdAssistantTest : public ::testing::Test {
protected:
    headless::FakeAds fake;
    testing_support::HeadlessWorld w;
    AdAssistant* ads = nullptr;
    DialogMessage* dialog = nullptr;
    GameObject* dialogPanel = nullptr;
    UIManager* ui = nullptr;

    // Pages and dialog are built before the controller, so both exist when its first frame runs.
    // The dialog component sits on the box and the panel is a child, so hiding the panel leaves
    // the component's own object active.
    void SetUp() override {
        ui = GameObject::Create("Pages")->AddComponent<UIManager>();
        UIManager::Page start;
        start.name = "StartPage";
        // The default page is open without a ShowPage call; tests that never switch pages still
        // find "StartPage" as the current one.
        start.default_page = true;
        UIManager::Page game;
        game.name = "GamePage";
        UIManager::Page over;
        over.name = "GameOverPage";
        ui->pages = {start, game, over};

        GameObject* box = GameObject::Create("Dialog");
        dialog = box->AddComponent<DialogMessage>();
        dialogPanel = GameObject::Create("DialogPanel", box);
        dialog->dialogPanel = dialogPanel;
        dialog->tileText = GameObject::Create("Title", dialogPanel)->AddComponent<engine::Text>();
        dialog->messageText = GameObject::Create("Message", dialogPanel)->AddComponent<engine::Text>();
        // Starts hidden, so an active panel in a test means that some call opened the box.
        dialogPanel->SetActive(false);

        ads = GameObject::Create("Ads")->AddComponent<AdAssistant>();
        w.Step(1);  // Start: the service is initialised and the first ads are requested
    }

    // Answers for everything the log holds, so a line left by an earlier step satisfies it too.
    // Use CountLogged where a repeat has to be told from the first time.
    bool Logged(const std::string& text) { return w.log().Contains(LogLevel::Info, text); }
    int CountLogged(const std::string& text) {
        int n = 0;
        for (const auto& line : w.log().lines())
            if (line.level == LogLevel::Info && line.text == text) ++n;
        return n;
    }
    // All three parts are needed: the labels can still hold the text of an earlier box, so
    // matching text counts only while the panel is active.
    bool DialogSays(const std::string& title, const std::string& message) const {
        return dialogPanel->activeSelf() && dialog->tileText->text == title && dialog->messageText->text == message;
    }
};

// Expected subscriptions of a banner and of an interstitial alike. Whole vectors are compared, so
// a missing, extra or reordered entry fails the test.
const std::vector<std::string> kFullScreenEvents = {"loaded", "failed to load", "opening", "closed",
                                                    "leaving application"};
// A rewarded video has no "leaving application" entry, but adds the failure to show and the earned
// reward.
const std::vector<std::string> kRewardedEvents = {"loaded",         "failed to load",     "opening",
                                                  "failed to show", "user earned reward", "closed"};

// Checks what the single frame in SetUp caused. The sizes are asserted first because the lines
// below read the newest ad of each kind, which has to exist.
TEST_F(AdAssistantTest, StartInitialisesAndLoadsOneInterstitialAndOneRewardedButNoBanner) {
    EXPECT_EQ(AdAssistant::Instance.get(), ads);
    EXPECT_EQ(fake.initializations, 1);
    ASSERT_EQ(fake.interstitials.size(), 1u);
    ASSERT_EQ(fake.rewardeds.size(), 1u);
    EXPECT_TRUE(fake.banners.empty());
    EXPECT_EQ(fake.interstitial()->loads, 1);
    EXPECT_EQ(fake.rewarded()->loads, 1);
    EXPECT_EQ(fake.interstitial()->subscriptions(), kFullScreenEvents);
    EXPECT_EQ(fake.rewarded()->subscriptions(), kRewardedEvents);
    EXPECT_EQ(fake.interstitial()->adUnitId, "");  // the desktop has no ad unit ids
    w.Step(5);
    EXPECT_EQ(fake.interstitials.size(), 1u);  // nothing reloads by itself
}

// One controller is asked again after each platform change, so the id has to be chosen at the time
// of the call and not remembered from the start.
TEST_F(AdAssistantTest, AdUnitIdsFollowThePlatform) {
    ads->androidBannerIds = "a-banner";
    ads->androidInterstitialIds = "a-inter";
    ads->androidRewardedIds = "a-reward";
    ads->iosBannerIds = "i-banner";
    ads->iosInterstitialIds = "i-inter";
    ads->iosRewardedIds = "i-reward";
    struct Case {
        engine::RuntimePlatform platform;
        std::vector<std::string> ids;  // banner, interstitial, rewarded
    };
    const Case cases[] = {
        {engine::RuntimePlatform::Android, {"a-banner", "a-inter", "a-reward"}},
        {engine::RuntimePlatform::IPhonePlayer, {"i-banner", "i-inter", "i-reward"}},
        {engine::RuntimePlatform::Desktop, {"", "", ""}},
    };
    for (const Case& c : cases) {
        engine::Application::SetPlatform(c.platform);
        EXPECT_EQ(ads->GetAdMobIDs(AdType::BannerAd), c.ids[0]);
        EXPECT_EQ(ads->GetAdMobIDs(AdType::InterstitialAd), c.ids[1]);
        EXPECT_EQ(ads->GetAdMobIDs(AdType::RewardedAd), c.ids[2]);
        // 7 is none of the three ad kinds; such a value gives an empty id on each platform.
        EXPECT_EQ(ads->GetAdMobIDs(static_cast<AdType>(7)), "");
    }
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // The interstitial from SetUp was requested before any ids were set and carries an empty one.
    // The new request picks up the Android id, and interstitial() now returns that newer ad.
    ads->RequestInterstitialAd();
    EXPECT_EQ(fake.interstitial()->adUnitId, "a-inter");
}

// The later controller gives way to the one already in Instance. The child is there to show that
// the object goes with its hierarchy, and the unchanged counts show that the loser neither
// initialised the service nor requested an ad.
TEST_F(AdAssistantTest, ASecondControllerDestroysItsWholeObject) {
    GameObject* second = GameObject::Create("MoreAds");
    GameObject::Create("Child", second);
    second->AddComponent<AdAssistant>();
    w.Step(2);
    EXPECT_EQ(AdAssistant::Instance.get(), ads);
    EXPECT_EQ(w.scene().Find("MoreAds"), nullptr);
    EXPECT_EQ(fake.initializations, 1);
    EXPECT_EQ(fake.interstitials.size(), 1u);
}

TEST_F(AdAssistantTest, TheControllerSurvivesASceneLoad) {
    // The new scene brings its own controller, so the test covers both halves of the rule: the old
    // object is carried over, and the newcomer is removed as a duplicate.
    engine::SceneManager::Register("Next", [] { GameObject::Create("Fresh")->AddComponent<AdAssistant>(); });
    engine::SceneManager::Load("Next");
    w.Step(2);
    EXPECT_EQ(AdAssistant::Instance.get(), ads);
    EXPECT_NE(w.scene().Find("Ads"), nullptr);
    EXPECT_EQ(w.scene().Find("Fresh"), nullptr);
}

TEST_F(AdAssistantTest, BannerIsRequestedOnTheFirstShowAndShownAgainWithoutANewRequest) {
    ads->ShowBannerAd();
    ASSERT_EQ(fake.banners.size(), 1u);
    EXPECT_EQ(fake.banner()->subscriptions(), kFullScreenEvents);
    EXPECT_EQ(fake.banner()->loads, 1);
    ads->ShowBannerAd();  // already wanted: only the log line
    // Both calls write the line, but only the first made a request.
    EXPECT_EQ(CountLogged("Banner showed"), 2);
    EXPECT_EQ(fake.banners.size(), 1u);

    // The banner was asked for before it had loaded, so finishing the load is enough to make it
    // visible.
    fake.banner()->CompleteLoad();
    EXPECT_TRUE(Logged("HandleAdLoaded event received"));
    EXPECT_TRUE(ads->isBannerAdLoaded);
    EXPECT_TRUE(fake.banner()->visible());
    ads->HideBannerAd();
    EXPECT_FALSE(ads->isBannerShow);
    EXPECT_FALSE(fake.banner()->visible());
    ads->ShowBannerAd();
    EXPECT_EQ(fake.banners.size(), 1u);
    // The count is 1 and not 2: the first appearance came from the load itself, and only the
    // return after the hide went through the ad's own show.
    EXPECT_EQ(fake.banner()->shows, 1);
    EXPECT_TRUE(fake.banner()->visible());
}

// Two conditions lead to a new request: the banner must not be wanted at that moment, and the last
// one must not have loaded. The failure alone leaves it wanted, so the hide is what lets the next
// show ask again.
TEST_F(AdAssistantTest, ABannerThatFailedIsRequestedAgainOnTheNextShowAfterAHide) {
    ads->ShowBannerAd();
    fake.banner()->FailLoad("No fill");
    EXPECT_TRUE(Logged("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_FALSE(ads->isBannerAdLoaded);
    ads->ShowBannerAd();  // still wanted: nothing new
    EXPECT_EQ(fake.banners.size(), 1u);
    ads->HideBannerAd();
    EXPECT_EQ(fake.banner()->hides, 1);
    ads->ShowBannerAd();
    EXPECT_EQ(fake.banners.size(), 2u);
    // banner() is the second banner by now, so this is that one's own single load and not a retry
    // on the failed one.
    EXPECT_EQ(fake.banner()->loads, 1);
}

TEST_F(AdAssistantTest, BannerEventsAreLogged) {
    ads->ShowBannerAd();
    // The events are raised on a banner that has not loaded; the handlers log them whatever state
    // the ad is in.
    fake.banner()->OnAdOpening.Raise();
    fake.banner()->OnAdClosed.Raise();
    fake.banner()->OnAdLeavingApplication.Raise();
    EXPECT_TRUE(Logged("HandleAdOpened event received"));
    EXPECT_TRUE(Logged("HandleAdClosed event received"));
    EXPECT_TRUE(Logged("HandleAdLeavingApplication event received"));
}

TEST_F(AdAssistantTest, ALoadedInterstitialRunsTheContinuationOnceWhenItCloses) {
    fake.interstitial()->CompleteLoad();
    EXPECT_TRUE(Logged("HandleAdLoaded event received"));
    int runs = 0;
    // The continuation is stored before the show because the show may use it at once, as it does
    // when nothing is loaded. Here it has to wait for the closing.
    ads->callBackInterstitialAd = [&runs] { ++runs; };
    ads->ShowInterstitialAd();
    EXPECT_EQ(fake.interstitial()->shows, 1);
    EXPECT_TRUE(Logged("HandleAdOpened event received"));
    EXPECT_EQ(runs, 0);
    // Showing a loaded ad requests no replacement; the next request is left to the caller.
    EXPECT_EQ(fake.interstitials.size(), 1u);
    fake.interstitial()->Close();
    EXPECT_TRUE(Logged("HandleAdClosed event received"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ads->callBackInterstitialAd);
    fake.interstitial()->Close();  // a second report of the closing finds nothing to run
    EXPECT_EQ(runs, 1);
    fake.interstitial()->LeaveApplication();
    EXPECT_TRUE(Logged("HandleAdLeavingApplication event received"));
}

TEST_F(AdAssistantTest, NoInterstitialLoadedRequestsOneAndGoesOnAtOnce) {
    for (bool failedFirst : {false, true}) {
        // The first pass meets an ad still loading, the second one that has failed; both count as
        // not loaded. The failure hits the ad requested by the first pass, when no continuation is
        // stored.
        if (failedFirst) fake.interstitial()->FailLoad("No fill");
        const size_t before = fake.interstitials.size();
        int runs = 0;
        ads->callBackInterstitialAd = [&runs] { ++runs; };
        ads->ShowInterstitialAd();
        EXPECT_EQ(runs, 1) << failedFirst;
        EXPECT_EQ(fake.interstitials.size(), before + 1) << failedFirst;
        // The ad held before the call, at index before - 1, is replaced without being shown.
        EXPECT_EQ(fake.interstitials[before - 1]->shows, 0) << failedFirst;
        EXPECT_FALSE(ads->callBackInterstitialAd);
    }
    ads->ShowInterstitialAd();  // no continuation: nothing to run, still a fresh request
    // One ad from SetUp, one from each of the two passes and one from this call make 4.
    EXPECT_EQ(fake.interstitials.size(), 4u);
}

// ShowInterstitialAd is never called here: the failure report itself runs what is stored. It also
// empties the slot, so the second failure finds nothing.
TEST_F(AdAssistantTest, AnInterstitialFailingToLoadRunsAPendingContinuation) {
    int runs = 0;
    ads->callBackInterstitialAd = [&runs] { ++runs; };
    fake.interstitial()->FailLoad("Network error");
    EXPECT_TRUE(Logged("HandleFailedToReceiveAd event received with message: Network error"));
    EXPECT_EQ(runs, 1);
    fake.interstitial()->FailLoad("Network error");
    EXPECT_EQ(runs, 1);
}

// The slot has to be emptied before the continuation is run. Clearing it afterwards would wipe out
// the one stored from inside, and the game would never go on after the next ad.
TEST_F(AdAssistantTest, AContinuationMayStoreTheNextOne) {
    fake.interstitial()->CompleteLoad();
    int second = 0;
    ads->callBackInterstitialAd = [this, &second] {
        ads->RequestInterstitialAd();  // what the play controller's continuations do
        ads->callBackInterstitialAd = [&second] { ++second; };
    };
    ads->ShowInterstitialAd();
    fake.interstitials.front()->Close();
    ASSERT_TRUE(ads->callBackInterstitialAd);  // the new one is kept, not cleared behind it
    EXPECT_EQ(fake.interstitials.size(), 2u);
    ads->ShowInterstitialAd();  // the fresh one has not loaded: the new continuation runs at once
    EXPECT_EQ(second, 1);
}

// A load that completes after the destroy does not bring the ad back: the show takes the path for
// no loaded ad, so the continuation still runs and the player is not held up.
TEST_F(AdAssistantTest, DestroyReleasesTheHeldInterstitial) {
    ads->DestroyInterstitialAd();
    EXPECT_TRUE(fake.interstitial()->destroyed);
    fake.interstitial()->CompleteLoad();
    int runs = 0;
    ads->callBackInterstitialAd = [&runs] { ++runs; };
    ads->ShowInterstitialAd();
    EXPECT_EQ(fake.interstitials.front()->shows, 0);
    EXPECT_EQ(runs, 1);
}

// The box names the videos' service as the platform's player knows it.
TEST_F(AdAssistantTest, TheNoVideoBoxNamesTheServiceOfThePlatform) {
    struct Case {
        engine::RuntimePlatform platform;
        const char* title;
    };
    const Case cases[] = {
        {engine::RuntimePlatform::Android, "Google Play Services"},
        {engine::RuntimePlatform::IPhonePlayer, "Video ads"},
        {engine::RuntimePlatform::Desktop, "Video ads"},
    };
    for (const Case& c : cases) {
        engine::Application::SetPlatform(c.platform);
        // The box stays open through the whole loop, so each call must replace the title and
        // message left by the previous one.
        ads->ShowRewardedAd();
        EXPECT_TRUE(DialogSays(c.title, "Not available. Try again")) << c.title;
        w.device().reachability = engine::NetworkReachability::NotReachable;
        ads->ShowRewardedAd();
        EXPECT_TRUE(DialogSays(c.title, "No Internet")) << c.title;
        // Back online, so the next platform's first call gets the "Not available" box again.
        w.device().reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
}

TEST_F(AdAssistantTest, RewardedOfflineSaysNoInternetAndRequestsNothing) {
    w.device().reachability = engine::NetworkReachability::NotReachable;
    // The video is loaded on purpose: the connection is checked first, so even a video ready to
    // play is not shown offline.
    fake.rewarded()->CompleteLoad();
    int runs = 0;
    ads->callBackRewardedAd = [&runs] { ++runs; };
    ads->ShowRewardedAd();
    EXPECT_TRUE(DialogSays("Video ads", "No Internet"));
    EXPECT_EQ(fake.rewardeds.size(), 1u);
    EXPECT_EQ(fake.rewarded()->shows, 0);
    // Unlike an interstitial's, a rewarded continuation is not run when there is no ad, since
    // running it would pay out. It stays stored, and pressing OK does not run it either.
    EXPECT_TRUE(ads->callBackRewardedAd);
    dialog->OnPressOkButton();
    EXPECT_EQ(runs, 0);
}

TEST_F(AdAssistantTest, RewardedNotLoadedSaysNotAvailableAndRequestsAFreshOne) {
    for (bool failedFirst : {false, true}) {
        if (failedFirst) {
            // Fails the video requested by the first pass; the one from SetUp was already replaced
            // there.
            fake.rewarded()->FailLoad("No fill");
            EXPECT_TRUE(Logged("HandleRewardedAdFailedToLoad event received with message: No fill"));
        }
        const size_t before = fake.rewardeds.size();
        int runs = 0;
        ads->callBackRewardedAd = [&runs] { ++runs; };
        ads->ShowRewardedAd();
        EXPECT_TRUE(DialogSays("Video ads", "Not available. Try again")) << failedFirst;
        EXPECT_EQ(fake.rewardeds.size(), before + 1);
        // rewarded() is the fresh video here, so this shows that a replacement gets the full set
        // of handlers too.
        EXPECT_EQ(fake.rewarded()->subscriptions(), kRewardedEvents);
        EXPECT_TRUE(ads->callBackRewardedAd);
        dialog->OnPressCloseButton();
        EXPECT_EQ(runs, 0);
    }
}

TEST_F(AdAssistantTest, ARewardedVideoWatchedToTheEndPaysOnceBeforeTheClosing) {
    fake.rewarded()->CompleteLoad();
    EXPECT_TRUE(Logged("HandleRewardedAdLoaded event received"));
    std::vector<std::string> seen;
    ads->callBackRewardedAd = [this, &seen] {
        seen.push_back("reward");
        // Checked from inside the continuation, because only there can the order be seen: the
        // reward is paid before the closing is logged.
        EXPECT_FALSE(Logged("HandleRewardedAdClosed event received"));
    };
    ads->ShowRewardedAd();
    EXPECT_EQ(fake.rewarded()->shows, 1);
    EXPECT_TRUE(Logged("HandleRewardedAdOpening event received"));
    EXPECT_FALSE(dialogPanel->activeSelf());
    fake.rewarded()->WatchToTheEnd(2.5, "Hints");
    EXPECT_EQ(seen, std::vector<std::string>{"reward"});
    EXPECT_TRUE(ads->isRewardedAd);
    EXPECT_TRUE(Logged("HandleRewardedAdRewardedAded event received for 2.5 Hints"));
    EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
    EXPECT_EQ(ui->currentPage, "StartPage");    // the closing opens no page
    fake.rewarded()->EarnReward(2.5, "Hints");  // a repeated report pays nothing more
    EXPECT_EQ(seen.size(), 1u);
}

// Default stream formatting would turn 1234567 into 1.23457e+06, and printing every digit would
// spoil 0.1. The handler is called directly with no continuation stored, which it has to accept.
TEST_F(AdAssistantTest, RewardAmountsAreLoggedInTheirShortestForm) {
    const std::pair<double, std::string> cases[] = {{1.0, "1"}, {10.0, "10"}, {0.1, "0.1"}, {1234567.0, "1234567"}};
    for (const auto& [amount, text] : cases) {
        ads->HandleUserEarnedReward({amount, "coins"});
        EXPECT_TRUE(Logged("HandleRewardedAdRewardedAded event received for " + text + " coins")) << text;
    }
}

TEST_F(AdAssistantTest, ARewardedVideoClosedEarlyRunsOnlyItsSkipAndPaysNothing) {
    for (bool withSkip : {false, true}) {
        SCOPED_TRACE(withSkip ? "with a skip continuation" : "without one");
        fake.rewarded()->CompleteLoad();
        // Moves off the default page, so that a page opened by the controller would show up in the
        // check below.
        ui->ShowPage("GamePage");
        int runs = 0;
        int skips = 0;
        ads->callBackRewardedAd = [&runs] { ++runs; };
        // The first pass leaves the skip slot empty, so an early close has to cope with having
        // nothing to run.
        if (withSkip) ads->callBackRewardedAdSkipped = [&skips] { ++skips; };
        ads->ShowRewardedAd();
        fake.rewarded()->Close();
        fake.rewarded()->Close();  // a second report skips nothing more
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(skips, withSkip ? 1 : 0);
        EXPECT_EQ(ui->currentPage, "GamePage");  // the controller itself opens no page
        EXPECT_TRUE(ads->callBackRewardedAd);    // still stored for the next video
    }
}

TEST_F(AdAssistantTest, AWatchedVideoDropsItsSkipContinuation) {
    fake.rewarded()->CompleteLoad();
    int skips = 0;
    ads->callBackRewardedAd = [] {};
    ads->callBackRewardedAdSkipped = [&skips] { ++skips; };
    ads->ShowRewardedAd();
    fake.rewarded()->WatchToTheEnd();
    EXPECT_EQ(skips, 0);
    // Dropped along with the reward, so a skip meant for this video cannot run when a later one is
    // closed early.
    EXPECT_FALSE(ads->callBackRewardedAdSkipped);
}

// The reward flag is cleared only by an interstitial request: until then a later early close counts as
// rewarded and skips nothing.
TEST_F(AdAssistantTest, AfterARewardAnEarlyCloseSkipsOnlyOnceAnInterstitialWasAskedFor) {
    int skips = 0;
    // Sets the reward flag without playing a video.
    ads->HandleUserEarnedReward({1.0, "coins"});
    ads->callBackRewardedAdSkipped = [&skips] { ++skips; };
    fake.rewarded()->Close();
    EXPECT_EQ(skips, 0);
    // No interstitial has loaded, so this show makes a request, and the request is what clears the
    // flag.
    ads->ShowInterstitialAd();
    EXPECT_FALSE(ads->isRewardedAd);
    // Stored afresh, so the last check does not depend on what the first close did with the slot.
    ads->callBackRewardedAdSkipped = [&skips] { ++skips; };
    fake.rewarded()->Close();
    EXPECT_EQ(skips, 1);
}

// A failure to show is neither a reward nor a skip: nothing is paid, no page changes and no box
// opens.
TEST_F(AdAssistantTest, ARewardedVideoFailingToShowIsOnlyLogged) {
    fake.rewarded()->CompleteLoad();
    ui->ShowPage("GamePage");
    int runs = 0;
    ads->callBackRewardedAd = [&runs] { ++runs; };
    ads->ShowRewardedAd();
    fake.rewarded()->FailToShow("Internal error");
    EXPECT_TRUE(Logged("HandleRewardedAdFailedToShow event received with message: Internal error"));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ui->currentPage, "GamePage");
    EXPECT_FALSE(dialogPanel->activeSelf());
}

TEST_F(AdAssistantTest, EventsAfterTheControllerIsGoneAreIgnored) {
    fake.interstitial()->CompleteLoad();
    int runs = 0;
    ads->callBackInterstitialAd = [&runs] { ++runs; };
    ads->ShowInterstitialAd();
    // Both ads are picked up before the controller goes, so their events can still be raised
    // afterwards.
    auto interstitial = fake.interstitials.front();
    auto rewarded = fake.rewardeds.front();
    engine::Destroy(ads->gameObject());
    // The frame lets the destruction take effect before the late events arrive.
    w.Step(1);
    // Showing the interstitial has already logged a line; with the log emptied, any line found
    // below must come from a late event.
    w.log().Clear();
    interstitial->Close();
    rewarded->WatchToTheEnd();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(w.log().lines().empty());
    EXPECT_FALSE(AdAssistant::Instance);
}

}  // namespace
