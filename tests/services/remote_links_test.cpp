// What the remote configuration leads to: the other-games button with its link and attention
// animation, the store page address, and the version-update prompt on the start page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/widgets/text.h"
#include "services/more_game_button.h"
#include "services/remote_fixture.h"
#include "services/store_page.h"
#include "ui/dialog_message.h"
#include "ui/ui_manager.h"

using engine::GameObject;

namespace {

// Follows remote values to what the player sees. Tests push values through the fake service with
// Deliver, the started GameRemoteSettings component takes them in, and the checks read the outcome
// from the button's glow and click count, the dialog's panel and texts, or the addresses the
// headless device recorded as opened. Both SetUp methods start that component before a test
// delivers anything. This constant is the address expected when neither a remote link nor another
// store address has been set.
const std::string kStorePage = "https://play.google.com/store/apps/details?id=io.vexmoor.pawlinko";

class MoreGameButtonTest : public ::testing::Test, protected RemoteFixture {
protected:
    void SetUp() override {
        settings = MakeSettings();
        button = GameObject::Create("MoreGames");
        animation = GameObject::Create("Glow", button);
        // Off before the component is added, so anim is already set at the component's first
        // activation and each test chooses when that happens.
        button->SetActive(false);
        more = button->AddComponent<MoreGameButton>();
        more->anim = animation;
    }
    bool Glowing() const { return animation->activeSelf(); }

    GameRemoteSettings* settings = nullptr;
    GameObject* button = nullptr;
    GameObject* animation = nullptr;
    MoreGameButton* more = nullptr;
};

TEST_F(MoreGameButtonTest, TheAnimationShowsUntilThePressAndStaysHiddenOnLaterActivations) {
    button->SetActive(true);
    EXPECT_TRUE(Glowing());
    EXPECT_EQ(MoreGameButton::Clicked(), 0);

    more->OnPressMoreGameButton();
    // No link has been delivered, so the press leads to the store page. Comparing the whole list
    // also proves that one press opens one address.
    EXPECT_EQ(w.device().openedUrls, std::vector<std::string>{kStorePage});
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Info, kStorePage));
    EXPECT_EQ(engine::Prefs::GetInt("MoreGameClick"), 1);
    EXPECT_FALSE(Glowing());

    button->SetActive(false);
    // Without this line the glow would still be off from the press, and the last check would pass
    // even if activation did nothing.
    animation->SetActive(true);  // whatever the layout did meanwhile
    button->SetActive(true);
    EXPECT_FALSE(Glowing());
}

TEST_F(MoreGameButtonTest, AChangedLinkBringsTheAnimationBackAtTheNextActivation) {
    button->SetActive(true);
    more->OnPressMoreGameButton();
    // Delivered while the button is active and listening: the new address takes the click count
    // from 1 back to 0, which the next activation turns into a visible glow.
    remote.Deliver({{"AndroidLinkAds", std::string("https://games.test/more")}});
    EXPECT_EQ(MoreGameButton::Clicked(), 0);
    EXPECT_FALSE(Glowing());  // keeps its state while shown
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_TRUE(Glowing());
    more->OnPressMoreGameButton();
    EXPECT_EQ(w.device().openedUrls.back(), "https://games.test/more");
}

TEST_F(MoreGameButtonTest, AnInactiveButtonHearsNoLinkChange) {
    button->SetActive(true);
    more->OnPressMoreGameButton();
    button->SetActive(false);
    // Deactivating the button detaches it from the link callback, so the delivery below leaves the
    // count at 1, where the same delivery to an active button brings it to 0.
    EXPECT_TRUE(GameRemoteSettings::UpdateLinkAdsCallBack.empty());
    remote.Deliver({{"AndroidLinkAds", std::string("https://games.test/more")}});
    EXPECT_EQ(MoreGameButton::Clicked(), 1);
}

TEST_F(MoreGameButtonTest, ARemoteLinkThatIsNotAWebAddressIsNeverStoredNorOpened) {
    // A valid link goes in first, so that a refusal has a stored value to keep, and one that
    // differs from the default store page.
    remote.Deliver({{"AndroidLinkAds", std::string("https://games.test/more")}});
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "intent://x#Intent;end"}) {
        remote.Deliver({{"AndroidLinkAds", std::string(link)}});
        EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning,
                                     "The setting \"AndroidLinkAds\" is refused (a link is an http or https address); "
                                     "the stored value is kept"))
            << link;
        // The button is on only for the press. The next link therefore arrives while it is off,
        // and what opens depends on the stored link, not on the button having heard a change.
        button->SetActive(true);
        more->OnPressMoreGameButton();
        button->SetActive(false);
        // Has to stop the test on failure, because back() on an empty vector is undefined.
        ASSERT_FALSE(w.device().openedUrls.empty()) << link;
        EXPECT_EQ(w.device().openedUrls.back(), "https://games.test/more") << link;
    }
    // An empty link means none: it is stored, and pressing the button opens nothing.
    w.device().openedUrls.clear();
    remote.Deliver({{"AndroidLinkAds", std::string()}});
    button->SetActive(true);
    more->OnPressMoreGameButton();
    EXPECT_TRUE(w.device().openedUrls.empty());
    // The press still gets as far as trying to open the empty address. A stored empty link does
    // not fall back to the store page, unlike a link that was never delivered.
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning, "Refused to open an address that is not http or https: "));
}

// The page manager with a start page and a mission page, and the dialog it asks.
class VersionPromptTest : public ::testing::Test, protected RemoteFixture {
protected:
    void SetUp() override {
        GameObject* box = GameObject::Create("Dialog");
        dialog = box->AddComponent<DialogMessage>();
        panel = GameObject::Create("DialogPanel", box);
        // The tests read the prompt from this flag: off here, on once the question is shown, and
        // off again after Cancel.
        panel->SetActive(false);
        dialog->dialogPanel = panel;
        dialog->tileText = panel->AddComponent<engine::Text>();
        dialog->messageText = GameObject::Create("Message", panel)->AddComponent<engine::Text>();
        dialog->noText = GameObject::Create("No", panel)->AddComponent<engine::Text>();
        dialog->yesText = GameObject::Create("Yes", panel)->AddComponent<engine::Text>();

        ui = GameObject::Create("Canvas")->AddComponent<UIManager>();
        UIManager::Page start;
        start.name = "StartPage";
        // Makes this the page shown at the start, so a test is on the start page until it calls
        // ShowPage.
        start.default_page = true;
        UIManager::Page mission;
        mission.name = "MissionPage";
        ui->pages = {start, mission};
        // Comes last because the frame it runs is also the first one for the canvas and the
        // dialog, whose pages and texts must be in place by then.
        MakeSettings();
    }

    DialogMessage* dialog = nullptr;
    GameObject* panel = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(VersionPromptTest, ANewerVersionOnTheStartPageAsksAndUpdateOpensTheStorePage) {
    remote.Deliver({{"EnableUpdate", true}, {"VersionAndroid", std::string("3.1.4")}});
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(dialog->tileText->text, "Version Update");
    EXPECT_EQ(dialog->messageText->text, "Version 3.1.4 is available.Would you like to update your game?");
    EXPECT_EQ(dialog->noText->text, "Cancel");
    EXPECT_EQ(dialog->yesText->text, "Update");
    dialog->OnPressOkButton();
    EXPECT_EQ(w.device().openedUrls, std::vector<std::string>{kStorePage});
}

TEST_F(VersionPromptTest, CancelOpensNothing) {
    remote.Deliver({{"EnableUpdate", true}, {"VersionAndroid", std::string("3.1.4")}});
    dialog->OnPressCancelButton();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(w.device().openedUrls.empty());
}

TEST_F(VersionPromptTest, NoPromptOffTheStartPageWithoutInternetOrForTheRunningVersion) {
    // Each case takes away a single condition: first the version equals the running one, then a
    // newer one arrives without a network, then the network is back but another page is shown.
    remote.Deliver({{"EnableUpdate", true}, {"VersionAndroid", engine::Application::version()}});
    EXPECT_FALSE(panel->activeSelf());
    w.device().reachability = engine::NetworkReachability::NotReachable;
    remote.Deliver({{"EnableUpdate", true}, {"VersionAndroid", std::string("3.1.4")}});
    EXPECT_FALSE(panel->activeSelf());
    // Restored so that in the last case only the page can hold the prompt back.
    w.device().reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    ui->ShowPage("MissionPage");
    remote.Deliver({{"EnableUpdate", true}, {"VersionAndroid", std::string("3.1.4")}});
    EXPECT_FALSE(panel->activeSelf());
}

TEST(StoreLinks, TheStorePageUsesTheDeploymentsStoreAddress) {
    RemoteFixture f;
    // Must come after the fixture, whose world resets the process statics when it is the outermost
    // one and would put the default address back.
    StorePage::storeAddress = "https://store.example.test/apps/";
    auto* ui = GameObject::Create("Canvas")->AddComponent<UIManager>();
    f.w.Step(1);
    EXPECT_EQ(ui->url, "https://store.example.test/apps/details?id=io.vexmoor.pawlinko");
    ui->OpenStore();
    EXPECT_EQ(f.w.device().openedUrls, std::vector<std::string>{ui->url});
    // Every {0} is replaced, not just the first: with "id", "{0}/{0}" becomes "id/id".
    EXPECT_EQ(StorePage::Format("{0}/{0}", "id"), "id/id");
}

}  // namespace
