// The page manager: start-up, page switching with its panels, banner, music and time scale, the
// helpers that change panels without a page, and the version prompt.
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "engine/application.h"
#include "engine/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/clip_player.h"
#include "engine/widgets/image.h"
#include "progress/game_data_mgr.h"
#include "services/ad_assistant.h"
#include "services/game_remote_settings.h"
#include "services/iap_shop.h"
#include "support/headless_world.h"
#include "ui/dialog_message.h"
#include "ui/panel_setup.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Length in seconds of both test clips. The tests that wait 1.0 s rely on it being shorter, so
// that a show or hide has finished by then.
constexpr float kClip = 0.5f;

// Builds five panels under one root and five pages that differ in panels, ignored panels, time
// scale, ads and music. SetUp stops short of the first frame, so a test can still add modules,
// labels or services and then call Start(), which runs the manager's start-up.
class PageManagerTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    UIManager* ui = nullptr;
    UIPanel* top = nullptr;
    UIPanel* game = nullptr;
    UIPanel* pause = nullptr;
    UIPanel* shop = nullptr;
    UIPanel* plain = nullptr;  // no clips at all

    void SetUp() override {
        GameObject* root = GameObject::Create("UIRoot");
        ui = root->AddComponent<UIManager>();
        top = NewPanel(root, "Top", true);
        game = NewPanel(root, "Game", true);
        pause = NewPanel(root, "Pause", true);
        shop = NewPanel(root, "Shop", true);
        plain = NewPanel(root, "Plain", false);

        UIManager::Page start;
        start.name = "StartPage";
        start.panels = {top};
        start.default_page = true;
        UIManager::Page gamePage;
        gamePage.name = "GamePage";
        gamePage.panels = {game};
        UIManager::Page pausePage;
        pausePage.name = "PausePage";
        pausePage.panels = {pause};
        // The game panel is left as it is, so it stays visible behind the pause card instead of
        // folding away.
        pausePage.ignoring_panels = {game};
        pausePage.timeScale = 0.0f;
        UIManager::Page shopPage;
        shopPage.name = "ShopPage";
        shopPage.panels = {shop};
        shopPage.ignoring_panels = {pause};
        // Opening the shop from the pause page therefore keeps the game halted at 0.
        shopPage.setTimeScale = false;
        UIManager::Page mission;
        mission.name = "MissionPage";
        mission.panels = {top, plain};
        // The panel is in both lists on purpose, to pin down which list wins.
        mission.ignoring_panels = {plain};
        mission.show_ads = true;
        mission.soundtrack = "menu";
        ui->pages = {start, gamePage, pausePage, shopPage, mission};
    }

    // The player holds both clips in either case; withClips only decides whether the panel names
    // them. Pop runs from 0 to 1 and fold from 1 to 0 over kClip, and the tests read the end value
    // from localScale.x.
    static UIPanel* NewPanel(GameObject* parent, const std::string& name, bool withClips) {
        GameObject* go = GameObject::Create(name, parent);
        auto* player = go->AddComponent<engine::ClipPlayer>();
        player->clips = {{"pop", kClip, {{0.0f, 0.0f, {}, {}}, {kClip, 1.0f, {}, {}}}},
                         {"fold", kClip, {{0.0f, 1.0f, {}, {}}, {kClip, 0.0f, {}, {}}}}};
        auto* panel = go->AddComponent<UIPanel>();
        if (withClips) {
            panel->show = "pop";
            panel->hide = "fold";
        }
        return panel;
    }

    // A panel that is still folding away counts as shown, because it is deactivated only when its
    // clip ends. The state of its parents is not considered.
    static bool Shown(const UIPanel* panel) { return panel->gameObject()->activeSelf(); }
    // Runs the one frame in which the manager collects its panels and opens the default page.
    // Whatever start-up is to pick up must be in place before this call.
    void Start() { w.Step(1); }
};

TEST_F(PageManagerTest, StartUpShowsTheDefaultPageAtOnce) {
    // Switched off first, so that finding it active later proves the manager showed it; panels are
    // active when created.
    top->gameObject()->SetActive(false);
    Start();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(ui->url, "https://play.google.com/store/apps/details?id=" + engine::Application::identifier());
    EXPECT_EQ(ui->panels.size(), 5u);
    EXPECT_EQ(ui->currentPage, "StartPage");
    EXPECT_EQ(ui->previousPage, "");
    // Immediate: the shown panel's clip is at its end and no clip routine runs; the others are off now.
    EXPECT_TRUE(Shown(top));
    EXPECT_FALSE(top->isPlaying());
    EXPECT_FLOAT_EQ(top->anim->GetTime("pop"), kClip);
    EXPECT_FALSE(Shown(game));
    EXPECT_FALSE(Shown(pause));
    EXPECT_FALSE(Shown(plain));
    EXPECT_EQ(GameRemoteSettings::UpdateVersionCallBack.size(), 1u);
}

// The module is inactive and the list holds a null entry: panels must be found in switched-off
// modules, and the null skipped. The extra panel comes sixth, after the five under the root.
TEST_F(PageManagerTest, PanelsOfModulesJoinAfterTheOwnSubtree) {
    GameObject* module = GameObject::Create("Module");
    UIPanel* extra = NewPanel(module, "Extra", false);
    module->SetActive(false);
    ui->UImodules = {module, nullptr};
    Start();
    ASSERT_EQ(ui->panels.size(), 6u);
    EXPECT_EQ(ui->panels.back().get(), extra);
}

TEST_F(PageManagerTest, ShowClipPlaysOnRealTimeAndHideClipDeactivatesAtItsEnd) {
    Start();
    ui->ShowPage("PausePage");  // time scale 0: panel clips must still run
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(pause));
    EXPECT_TRUE(pause->isPlaying());
    EXPECT_EQ(pause->currentClip, "pop");
    EXPECT_TRUE(Shown(top));  // hiding with a clip: still active until the clip ends
    EXPECT_EQ(top->currentClip, "fold");
    // The first frame already advanced the clip by one frame's time.
    EXPECT_NEAR(pause->anim->GetTime("pop"), testing_support::HeadlessWorld::kStep, 1e-6);
    // ShowPage itself moved the clip on by one step, so this wait brings it to kClip minus one
    // step, just short of the end. The three frames after it carry both clips past their end.
    w.Advance(kClip - 2 * testing_support::HeadlessWorld::kStep);
    EXPECT_TRUE(Shown(top));
    EXPECT_TRUE(pause->isPlaying());
    w.Step(3);
    EXPECT_FALSE(Shown(top));
    EXPECT_FALSE(pause->isPlaying());
    EXPECT_TRUE(Shown(pause));
    EXPECT_FLOAT_EQ(pause->gameObject()->transform.localScale.x, 1.0f);
}

TEST_F(PageManagerTest, ImmediatePageChangeSkipsTheClips) {
    Start();
    ui->ShowPage("GamePage", true);
    EXPECT_TRUE(Shown(game));
    EXPECT_FALSE(game->isPlaying());
    // The clip is placed at its end, not left unplayed, so the panel stands in its final pose.
    EXPECT_FLOAT_EQ(game->anim->GetTime("pop"), kClip);
    EXPECT_FALSE(Shown(top)) << "hidden at once, without its fold clip";
    EXPECT_FALSE(top->isPlaying());
    EXPECT_EQ(ui->previousPage, "StartPage");
}

// One step comes from ShowPage itself, and the 5 s frame may add no more than maximumDeltaTime.
// Without the cap the stall would use up the whole 0.5 s clip and the panel would pop in with no
// animation.
TEST_F(PageManagerTest, ClipStepIsCappedByTheMaximumFrameStep) {
    Start();
    ui->ShowPage("GamePage");
    w.world().Frame(5.0);  // a long stall
    EXPECT_NEAR(game->anim->GetTime("pop"), testing_support::HeadlessWorld::kStep + engine::Time::maximumDeltaTime(),
                1e-5);
}

TEST_F(PageManagerTest, ShowingDuringTheHideClipBringsThePanelBack) {
    // Pause, resume and pause again within the fold: the pause page must not end up without its card.
    Start();
    ui->ShowPage("GamePage");  // top folds away
    w.Step(2);
    ASSERT_TRUE(top->isHiding());
    // Showing must also cancel the pending deactivation, not just start the other clip.
    top->SetVisible(true, false);
    EXPECT_FALSE(top->isHiding());
    EXPECT_EQ(top->currentClip, "pop");
    // Two clip lengths outlast both the pop and what was left of the fold, so a hide still running
    // would have switched the panel off by now.
    w.Advance(2 * kClip);
    EXPECT_TRUE(Shown(top));
    EXPECT_FALSE(top->isPlaying());
    EXPECT_FLOAT_EQ(top->gameObject()->transform.localScale.x, 1.0f);
}

TEST_F(PageManagerTest, PanelWithoutHideClipDisappearsAtOnce) {
    Start();
    ui->ShowPage("MissionPage");
    EXPECT_TRUE(Shown(plain));
    // The second argument asks for the clip, but the panel names none, so there is no clip end to
    // wait for.
    plain->SetVisible(false, false);
    EXPECT_FALSE(Shown(plain));
    EXPECT_EQ(plain->currentClip, "");
}

TEST_F(PageManagerTest, RequestingTheCurrentPageChangesNothing) {
    Start();
    ui->ShowPage("GamePage");
    w.Advance(1.0);
    // If the repeated request did any panel work, it would switch this panel on again.
    game->gameObject()->SetActive(false);  // changed behind the manager's back
    ui->ShowPage("GamePage");
    EXPECT_FALSE(Shown(game));
    EXPECT_EQ(ui->previousPage, "StartPage");
    // An unknown name is dropped before any state changes, so the current page stays.
    ui->ShowPage("NoSuchPage");
    EXPECT_EQ(ui->currentPage, "GamePage");
}

// The shop is the exception to the rule that a repeated request does nothing: its gold label is
// updated from 200 to 75, while the page history stays as it was.
TEST_F(PageManagerTest, ShopRefreshesTheGoldEvenWhenAlreadyShown) {
    GameObject* shopObject = GameObject::Create("Shop");
    auto* iap = shopObject->AddComponent<IAPShop>();
    auto* label = shopObject->AddComponent<engine::Text>();
    iap->goldText = label;
    Start();
    ui->ShowPage("ShopPage");
    EXPECT_EQ(label->text, "200");
    GameDataMgr::SetGold(75);
    ui->ShowPage("ShopPage");
    EXPECT_EQ(label->text, "75");
    EXPECT_EQ(ui->previousPage, "StartPage");
}

// Each wait of 1.0 s is longer than the fold clip, so a panel still active afterwards was never
// told to hide. Freezing protects a panel from every page until it is lifted, whereas
// ignoring_panels protects it only from the page that lists it.
TEST_F(PageManagerTest, FrozenAndIgnoredPanelsKeepTheirState) {
    Start();
    ui->ShowPage("GamePage");
    w.Advance(1.0);
    ui->FreezPanel("Game", true);
    ui->ShowPage("StartPage");
    w.Advance(1.0);
    EXPECT_TRUE(Shown(game)) << "frozen";
    ui->FreezPanel("Game", false);
    ui->ShowPage("PausePage");
    w.Advance(1.0);
    EXPECT_TRUE(Shown(game)) << "ignored by the pause page";
    ui->ShowPage("ShopPage");
    w.Advance(1.0);
    EXPECT_TRUE(Shown(pause)) << "ignored by the shop page";
    // The shop page ignores only the pause panel, so the game panel, spared until now, is hidden
    // here.
    EXPECT_FALSE(Shown(game));
    ui->FreezPanel("NoSuchPanel", true);  // silently ignored
}

// Being listed in panels wins over being ignored, so the mission page shows the panel. The game
// page names it in neither list and hides it.
TEST_F(PageManagerTest, PanelInBothListsIsShownAndIgnoredPanelStaysHidden) {
    Start();
    ui->ShowPage("MissionPage");
    EXPECT_TRUE(Shown(plain));
    ui->ShowPage("GamePage");
    EXPECT_FALSE(Shown(plain));
}

// A freeze does not stop a page from showing its own panel. Showing it clears the flag, so the
// next page can hide it again.
TEST_F(PageManagerTest, ActivationRefreshesGoldAndUnfreezes) {
    Start();
    auto* label = game->gameObject()->AddComponent<engine::Text>();
    game->goldText = label;
    game->freez = true;
    GameDataMgr::SetGold(321);
    ui->ShowPage("GamePage");
    EXPECT_EQ(label->text, "321");
    EXPECT_FALSE(game->freez);
}

TEST_F(PageManagerTest, BannerFollowsThePages) {
    GameObject* ads = GameObject::Create("Ads");
    auto* assistant = ads->AddComponent<AdAssistant>();
    Start();
    // The start page does not ask for ads, so the banner is off until the mission page sets
    // show_ads.
    EXPECT_FALSE(assistant->isBannerShow);
    ui->ShowPage("MissionPage");
    EXPECT_TRUE(assistant->isBannerShow);
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Info, "Banner showed"));
    ui->ShowPage("GamePage");
    EXPECT_FALSE(assistant->isBannerShow);
}

TEST_F(PageManagerTest, MissionPageRefreshesTheHighScore) {
    GameObject* shopObject = GameObject::Create("Shop");
    auto* iap = shopObject->AddComponent<IAPShop>();
    auto* label = shopObject->AddComponent<engine::Text>();
    iap->scoreText = label;
    GameDataMgr::SetHighScore(990);
    Start();
    ui->ShowPage("MissionPage");
    EXPECT_EQ(label->text, "990");
}

// The start and mission pages share the top panel and differ only in one without clips. Switching
// between them therefore starts no panel routine, and a change in the routine count can only come
// from the music.
TEST_F(PageManagerTest, MusicChangesOnlyForANewTrack) {
    Start();
    AudioManager* audio = AudioManager::Instance();
    auto clip = std::make_shared<engine::AudioClip>();
    // Silent samples are enough, as only the choice of clip is checked.
    clip->samples.assign(44100, 0.0f);
    audio->tracks = {{"menu", clip}};
    const int routines = w.world().routines().count();
    audio->currentTrack = "menu";
    ui->ShowPage("MissionPage");  // its track already plays: no fade is started
    EXPECT_EQ(w.world().routines().count(), routines);
    ui->ShowPage("StartPage");
    w.Advance(1.0);
    audio->currentTrack = "game";
    ui->ShowPage("MissionPage");
    // The track name changes at once, but the source gets its new clip during the fade, which is
    // why the clip is checked only a second later.
    EXPECT_EQ(audio->currentTrack, "menu");
    EXPECT_EQ(w.world().routines().count(), routines + 1);  // the music's fade
    w.Advance(1.0);
    EXPECT_EQ(audio->music->clip, clip);
    w.Advance(1.0);
    ui->ShowPage("GamePage");  // "-": keeps what plays
    EXPECT_EQ(audio->currentTrack, "menu");
}

TEST_F(PageManagerTest, TimeScaleFollowsThePagesThatSetIt) {
    Start();
    ui->ShowPage("PausePage");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ui->ShowPage("ShopPage");  // does not set the time scale
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // This page leaves its time scale at the defaults, which set it back to 1 and so end the halt.
    ui->ShowPage("GamePage");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PageManagerTest, PageChangesAreAnnounced) {
    std::vector<std::string> seen;
    // Installed before Start() so that the default page is heard too. The repeated GamePage
    // request must add no entry.
    UIManager::onShowPage = [&seen](const std::string& name) { seen.push_back(name); };
    Start();
    ui->ShowPage("GamePage");
    ui->ShowPage("GamePage");
    EXPECT_EQ(seen, (std::vector<std::string>{"StartPage", "GamePage"}));
    // The callback is static and holds a reference to the local vector, so it must be replaced
    // before the test returns, or a later page change would write to a dead object. An empty
    // function keeps it callable.
    UIManager::onShowPage = [](const std::string&) {};
}

// Only one earlier page is remembered, not a stack. From pause, going back gives game and makes
// pause the previous page, so a second call returns to pause and never reaches the start page.
TEST_F(PageManagerTest, PreviousPageAlternatesBetweenTheLastTwo) {
    Start();
    ui->ShowPage("GamePage");
    ui->ShowPage("PausePage");
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->currentPage, "GamePage");
    ui->ShowPreviousPage();
    EXPECT_EQ(ui->currentPage, "PausePage");
}

// HideAll overrides a freeze, unlike a page change. It also keeps currentPage, so asking for that
// page again does not bring its panels back; another page or SetPanelVisible is needed.
TEST_F(PageManagerTest, HideAllAndSetPanelVisibleLeaveTheCurrentPage) {
    Start();
    ui->ShowPage("GamePage");
    w.Advance(1.0);
    game->freez = true;
    ui->HideAll();
    w.Advance(1.0);
    EXPECT_FALSE(Shown(game));
    EXPECT_EQ(ui->currentPage, "GamePage");
    ui->ShowPage("GamePage");  // the current page: nothing happens
    EXPECT_FALSE(Shown(game));
    ui->SetPanelVisible("Pause", true, true);
    EXPECT_TRUE(Shown(pause));
    EXPECT_FALSE(pause->isPlaying());
    ui->SetPanelVisible("NoSuchPanel", true, true);
}

// The prompt needs both conditions, so each is taken away in turn while the other holds.
TEST_F(PageManagerTest, VersionPromptOnlyOnTheStartPageWithInternet) {
    GameObject* box = GameObject::Create("Dialog");
    auto* dialog = box->AddComponent<DialogMessage>();
    GameObject* panel = GameObject::Create("DialogPanel", box);
    // Off from the start, so that an active panel means the prompt was opened.
    panel->SetActive(false);
    dialog->dialogPanel = panel;
    dialog->tileText = panel->AddComponent<engine::Text>();
    Start();
    GameRemoteSettings::RaiseUpdateVersion("2.0", "");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(dialog->tileText->text, "Version Update");
    dialog->OnPressOkButton();
    ASSERT_EQ(w.device().openedUrls.size(), 1u);
    EXPECT_EQ(w.device().openedUrls[0], ui->url);

    w.device().reachability = engine::NetworkReachability::NotReachable;
    GameRemoteSettings::RaiseUpdateVersion("2.0", "");
    // This holds only if the earlier prompt was closed by the OK press and the new call opened
    // none.
    EXPECT_FALSE(panel->activeSelf());
    // The connection is back, so the page alone must now hold the prompt back.
    w.device().reachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    ui->ShowPage("MissionPage");
    GameRemoteSettings::RaiseUpdateVersion("2.0", "");
    EXPECT_FALSE(panel->activeSelf());

    // The callback list is static and outlives the manager, so switching the manager off must
    // remove its entry.
    ui->SetEnabled(false);
    EXPECT_TRUE(GameRemoteSettings::UpdateVersionCallBack.empty());
}

TEST_F(PageManagerTest, OpenStoreWithoutAddressWarns) {
    Start();
    // Start-up fills in the address, so it can be emptied only after Start().
    ui->url.clear();
    ui->OpenStore();
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning, "Unable to open URL, invalid OS"));
    EXPECT_TRUE(w.device().openedUrls.empty());
}

}  // namespace

namespace {

// Panels with the standard clips (the hide fades out and shrinks to 0.9) over a button lying behind.
class PanelFadeTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    GameObject* parent = nullptr;
    UIPanel* front = nullptr;
    int behindClicks = 0;
    int frontClicks = 0;

    // Behind is created before its sibling Card, so the card lies on top and takes a tap while it
    // is shown.
    void SetUp() override {
        parent = GameObject::Create("Canvas");
        Clickable(GameObject::Create("Behind", parent), &behindClicks);
        GameObject* card = GameObject::Create("Card", parent);
        front = panel_setup::AttachPanel(card, true);
        Clickable(GameObject::Create("Button", card), &frontClicks);
        w.Step(1);
    }

    // Both buttons get the same size and place, so a tap at {0, 0} falls on both and the counters
    // tell which one took it.
    static void Clickable(GameObject* object, int* clicks) {
        object->transform.sizeDelta = {400, 200};
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>()->onClick.AddListener([clicks] { ++*clicks; });
    }
    void Tap() { w.TapAt({0, 0}); }
    // Leaves the panel inactive with an alpha of 0, the state a later show has to undo. A failed
    // ASSERT here ends only this helper, not the calling test.
    void HideWithItsClip() {
        front->SetVisible(false, false);
        w.Advance(0.5);
        ASSERT_FALSE(front->gameObject()->activeSelf());
        ASSERT_FLOAT_EQ(front->gameObject()->alpha, 0.0f);
    }
};

TEST_F(PanelFadeTest, APanelOnItsWayOutPassesTapsToWhatLiesBehind) {
    Tap();
    EXPECT_EQ(frontClicks, 1);
    front->SetVisible(false, false);
    EXPECT_TRUE(front->isHiding());
    EXPECT_TRUE(front->gameObject()->activeSelf()) << "still drawn while it fades";
    // The fade has only just begun and the card is still active, so it is the hiding state, not
    // the alpha or a switched-off object, that lets the tap through.
    Tap();
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 1);
    w.Advance(0.5);
    EXPECT_FALSE(front->isHiding());
    front->SetVisible(true, false);
    w.Advance(0.5);
    Tap();
    EXPECT_EQ(frontClicks, 2) << "shown again, it takes its taps again";
    EXPECT_EQ(behindClicks, 1);
}

// The hide clip leaves the card transparent and shrunk, and on these three paths no show clip runs
// to restore it. Showing must then set alpha and scale back to 1 itself, or the panel would be
// active but invisible.
TEST_F(PanelFadeTest, APanelShownWithoutItsClipAfterAClipHideIsSeen) {
    struct Case {
        const char* name;
        bool parentInactive;  // which forces the immediate path
        bool immediate;
        bool withShowClip;
    };
    for (const Case c : {Case{"immediate show", false, true, true}, Case{"under an inactive parent", true, false, true},
                         Case{"no show clip", false, false, false}}) {
        front->show = c.withShowClip ? panel_setup::kShowClip : "";
        HideWithItsClip();
        if (c.parentInactive) parent->SetActive(false);
        front->SetVisible(true, c.immediate);
        // Does nothing in the cases that left the parent on; in the other, the card must appear
        // complete once its parent returns.
        parent->SetActive(true);
        w.Step(1);
        GameObject* card = front->gameObject();
        EXPECT_TRUE(card->activeInHierarchy()) << c.name;
        EXPECT_FLOAT_EQ(card->alpha, 1.0f) << c.name;
        EXPECT_FLOAT_EQ(card->transform.localScale.x, 1.0f) << c.name;
        Tap();
    }
    // One tap for each of the three cases, all taken by the card.
    EXPECT_EQ(frontClicks, 3);
    EXPECT_EQ(behindClicks, 0);
}

}  // namespace
