// The headless world fixture starts every test from the process's start state, and a second world made
// inside a test leaves the first one's listeners alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/game_object.h"
#include "services/game_remote_settings.h"
#include "services/iap_shop.h"
#include "services/store_page.h"
#include "support/headless_world.h"
#include "ui/event_dispatcher.h"
#include "ui/listener_callback.h"
#include "ui/ui_manager.h"

namespace {

// Puts process-wide statics out of their start state with one helper, then looks at them from a
// second headless world. In the first test the first world has ended before the next is made, so
// the new one is outermost and resets the statics; in the second test the worlds are nested and
// the reset is skipped. The page watcher holds a reference to the caller's list, so that list has
// to live for as long as the watcher can be called.
void LeaveEverythingSet(std::vector<std::string>& pages) {
    EventDispatcher::RegisterListener(EventID::UpdateGold,
                                      ListenerCallback::FromFunction([](engine::Component*, const EventPayload&) {}));
    GameRemoteSettings::AttachUpdateVersion(&pages, [](const std::string&, const std::string&) {});
    GameRemoteSettings::UpdateLinkAdsCallBack.Attach(&pages, [](const std::string&) {});
    UIManager::onShowPage = [&pages](const std::string& name) { pages.push_back(name); };
    IAPShop::Instance = engine::GameObject::Create("Shop")->AddComponent<IAPShop>();
    AudioManager::mixBuffer.push_back("completed");
    AudioManager::mixBufferClearDelay = 0.0f;
    StorePage::storeAddress = "https://store.example.test/";
}

}  // namespace

TEST(ProcessStatics, ANewWorldStartsFromTheProcessStartState) {
    std::vector<std::string> pages;
    {
        testing_support::HeadlessWorld before;
        LeaveEverythingSet(pages);
    }
    testing_support::HeadlessWorld w;
    EXPECT_FALSE(EventDispatcher::HasEntry(EventID::UpdateGold));
    EXPECT_TRUE(GameRemoteSettings::UpdateVersionCallBack.empty());
    EXPECT_TRUE(GameRemoteSettings::UpdateLinkAdsCallBack.empty());
    // Called rather than tested for emptiness: the hook must still be callable after the reset,
    // and a left-over watcher would push the name into pages.
    UIManager::onShowPage("StartPage");
    EXPECT_TRUE(pages.empty());
    EXPECT_FALSE(IAPShop::Instance);
    EXPECT_TRUE(AudioManager::mixBuffer.empty());
    EXPECT_EQ(AudioManager::mixBufferClearDelay, AudioManager::DefaultMixBufferClearDelay);
    EXPECT_EQ(StorePage::storeAddress, StorePage::DefaultStoreAddress);
}

TEST(ProcessStatics, AWorldMadeInsideAnotherKeepsTheOuterOnesListeners) {
    testing_support::HeadlessWorld outer;
    std::vector<std::string> pages;
    LeaveEverythingSet(pages);
    {
        // The count of live worlds is already 1 here, so this constructor raises it to 2 and
        // resets nothing.
        testing_support::HeadlessWorld inner;
        EXPECT_TRUE(EventDispatcher::HasEntry(EventID::UpdateGold));
        EXPECT_EQ(StorePage::storeAddress, "https://store.example.test/");
    }
    UIManager::onShowPage("StartPage");
    EXPECT_EQ(pages, std::vector<std::string>{"StartPage"});
    UIManager::onShowPage = [](const std::string&) {};  // the watcher writes into this test's own list
}
