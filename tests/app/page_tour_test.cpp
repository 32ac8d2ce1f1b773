// Every page of the game reached headless with real taps and the back key: what each page shows and
// demands (banner, music, time scale), what each control on the start page, the pause card and the
// result cards does, where the back key leads from every page, leaving the game, and which level Play
// starts. With SDL, every page is also drawn and written to PNG for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/scene/game_scene.h"
#include "audio/audio_manager.h"
#include "board/cell_item.h"
#include "engine/android_bridge.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/toggle.h"
#include "platform/headless/recording_android_bridge.h"
#include "play/game_mgr.h"
#include "progress/catalogue_loader.h"
#include "progress/level_item.h"
#include "progress/level_state.h"
#include "progress/mission_manager.h"
#include "services/iap_shop.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/dialog_message.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

#ifdef PAWLINKO_HAS_SDL
#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/front_end.h"
#endif

namespace {

using engine::GameObject;

// The fixture installs the recording bridge but leaves the scene unbuilt, because some tests must
// act first: the web page test turns quitting off and the sharing test sets its own renderer
// before calling Build, and the start-up test builds its own scene to catch the fade. The members
// are public since the back key table below takes the addresses of the To... helpers from outside
// the class.
class PageTourTest : public ::testing::Test {
public:
    testing_support::HeadlessWorld w;
    headless::RecordingAndroidBridge bridge;  // shares go here, not to the desktop's clipboard
    engine::AndroidBridge* previousBridge = nullptr;

    void SetUp() override {
        // Install hands back the bridge that was there, which TearDown puts back. The recording
        // bridge dies with the fixture, so leaving it installed would leave a dangling pointer for
        // later tests.
        previousBridge = engine::Android::Install(&bridge);
    }
    void TearDown() override {
        engine::Android::Install(previousBridge);
    }
    void Build() {
        testing_support::BuildShippedScene();
        w.Step(1);
        w.Advance(1.0);  // the fader has revealed the start page
    }

    // The singletons are fetched anew at each call, so no test holds a pointer to a manager from
    // before its scene was built.
    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    static GameMgr* Play() { return GameMgr::Instance(); }
    static MissionManager* Progress() { return MissionManager::Instance(); }
    static DialogMessage* Dialog() { return DialogMessage::Instance(); }

    // The named control inside the named panel, or none.
    GameObject* In(const std::string& panel, const std::string& control) {
        // The start-up test relies on Find giving null for a hidden panel, so a control on a page
        // that is not showing comes back as none. The search goes by panel because names such as
        // HomeButton, ReplayButton and ShareButton occur on several cards.
        GameObject* root = w.scene().Find(panel);
        if (!root) return nullptr;
        for (auto* button : root->GetComponentsInChildren<engine::Button>())
            if (button->gameObject()->name == control) return button->gameObject();
        return nullptr;
    }
    // Taps a control of a panel, then lets the page that follows settle (an advertisement that comes
    // first included).
    void TapIn(const std::string& panel, const std::string& control) {
        // A failed ASSERT ends this helper, not the test that called it: nothing is tapped, and
        // the test runs on to its own checks of Page().
        GameObject* object = In(panel, control);
        ASSERT_NE(object, nullptr) << panel << "/" << control;
        w.Tap(object);
        Settle();
    }
    // Searches the whole scene, so it suits names that belong to one page. For a name that several
    // cards share, use TapIn.
    void TapNamed(const std::string& name) {
        GameObject* object = w.scene().Find(name);
        ASSERT_NE(object, nullptr) << name;
        w.Tap(object);
        Settle();
    }
    // 0.6 s also outlasts the time a fresh dialog ignores answers, so the quit test can tap No
    // straight after TapNamed("QuitButton").
    void Settle() { w.Advance(0.6); }
    void WaitFor(const std::string& page) {
        // Gives up after 900 steps without failing, so the caller has to check Page() afterwards.
        // Stepping one frame at a time stops at the frame the page arrives, and the extra 0.6 s
        // lets it settle before it is tapped.
        for (int i = 0; i < 900 && Page() != page; ++i) w.Step();
        w.Advance(0.6);
    }

    void ToMissions() { TapNamed("MissionsButton"); }
    void ToLevels() {
        ToMissions();
        TapNamed("MissionTile0");
    }
    // Needs the start page showing, since PlayButton is tapped there. The helpers below that begin
    // with ToGame share this need, so a test that uses a second one first goes back through the
    // level and mission pages.
    void ToGame() {
        TapNamed("PlayButton");
        ASSERT_EQ(Page(), "GamePage");
    }
    void ToPause() {
        ToGame();
        TapNamed("PauseButton");
        WaitFor("PausePage");
        ASSERT_EQ(Page(), "PausePage");
    }
    void ToCompleted() {
        ToGame();
        // Ends the level through the game's own call instead of clearing the board, so the result
        // card arrives by its normal route, after a delay that WaitFor covers.
        Play()->LeveFinish(0);
        WaitFor("LevelCompleted");
        ASSERT_EQ(Page(), "LevelCompleted");
    }
    void ToFailed() {
        ToGame();
        Play()->LevelFailed(true);
        WaitFor("LevelFailed");
        ASSERT_EQ(Page(), "LevelFailed");
    }
    void ToGameOver() {
        ToGame();
        Play()->isPlay = false;  // as when a rewarded video closed without its reward
        // Shows the page directly, with no level end behind it, which is why isPlay is cleared by
        // hand first. Nothing is asserted here; the back key test checks that the page came up.
        UIManager::Instance()->ShowPage("GameOverPage");
        Settle();
    }
    void ToWin() {
        ToGame();
        Play()->isPlay = false;
        UIManager::Instance()->ShowPage("WinPage");
        Settle();
    }
    void ToShopFromStart() { TapNamed("ShopButton"); }
    // The second way into the shop. Together with ToShopFromStart it shows that the back key
    // returns to the page the shop was opened from, not to a fixed one.
    void ToShopFromPause() {
        ToPause();
        TapIn("PausePanel", "PauseShopButton");
    }

    // Every control a finger can tap on the page now is at least a tenth of the canvas wide and high.
    void ExpectThumbSizedControls() {
        for (auto* button : w.scene().FindAll<engine::Button>()) {
            const engine::Rect r = button->gameObject()->CanvasRect();
            // Skipping a tile here spares it the banner check below as well as the size checks.
            if (button->gameObject()->name == "Cell") continue;  // the board's tiles are laid out by the board
            // 108 units is a tenth of a canvas 1080 wide. The height is held to the same 108, not
            // to a tenth of the canvas's own height.
            EXPECT_GE(r.width, 108.0f) << Page() << ": " << button->gameObject()->name;
            EXPECT_GE(r.height, 108.0f) << Page() << ": " << button->gameObject()->name;
            // On a page with the banner, nothing to tap hides under its strip at the bottom.
            if (ShowsBanner()) {
                // Canvas y grows upwards from the centre and r.y is the lower edge, so the bottom
                // of the canvas is -960 and the strip reaches up to -820. A button whose lower
                // edge is at -820 passes; one at -830 fails.
                EXPECT_GE(r.y, -960.0f + 140.0f) << Page() << ": " << button->gameObject()->name;
            }
        }
    }
    // Reads the flag of the current page, not whether a banner is drawn. A dialog does not change
    // the current page, so its buttons are held to the rule of the page beneath it. An unknown
    // page name counts as having no banner.
    static bool ShowsBanner() {
        for (const auto& page : UIManager::Instance()->pages)
            if (page.name == Page()) return page.show_ads;
        return false;
    }
};

// One expected row per page. A soundtrack of "-" leaves the running track alone, so the level's
// music goes on behind the pause card and the shop. A page with setsTimeScale false keeps the
// scale it was opened under: the shop lists 1.0 but stays at 0 when reached from the pause card.
struct PageFlags {
    const char* name;
    bool showAds;
    bool isDefault;
    bool setsTimeScale;
    float timeScale;
    const char* soundtrack;
};

TEST_F(PageTourTest, EveryPageIsLaidOutWithItsFlags) {
    Build();
    const PageFlags expected[] = {
        {"StartPage", true, true, true, 1.0f, "menu"},        {"MissionPage", false, false, true, 1.0f, "menu"},
        {"LevelPage", true, false, true, 1.0f, "menu"},       {"GamePage", true, false, true, 1.0f, "game"},
        {"PausePage", false, false, true, 0.0f, "-"},         {"ShopPage", false, false, false, 1.0f, "-"},
        {"LevelCompleted", false, false, true, 1.0f, "menu"}, {"LevelFailed", false, false, true, 1.0f, "menu"},
        {"WinPage", false, false, true, 1.0f, "menu"},        {"GameOverPage", false, false, true, 1.0f, "menu"},
    };
    const auto& pages = UIManager::Instance()->pages;
    // With equal counts, and each of the distinct expected names found below, a page added to the
    // game without a row here fails the test. The order of the pages does not matter, as they are
    // looked up by name.
    ASSERT_EQ(pages.size(), std::size(expected));
    for (const PageFlags& e : expected) {
        SCOPED_TRACE(e.name);
        const UIManager::Page* page = nullptr;
        for (const auto& p : pages)
            if (p.name == e.name) page = &p;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->show_ads, e.showAds);
        EXPECT_EQ(page->default_page, e.isDefault);
        EXPECT_EQ(page->setTimeScale, e.setsTimeScale);
        EXPECT_EQ(page->timeScale, e.timeScale);
        EXPECT_FALSE(page->panels.empty());
        for (const auto& panel : page->panels) EXPECT_TRUE(panel) << "a page lists a panel that is gone";
        EXPECT_EQ(page->soundtrack, e.soundtrack);
    }
    // Build has already run a second of frames, so this also shows that the start page stays up.
    EXPECT_EQ(Page(), "StartPage");  // shown at once at start
}

TEST_F(PageTourTest, StartUpShowsTheStartPageAtOnceAsTheFaderRevealsIt) {
    CatalogueResult catalogue = CatalogueLoader::Load(PAWLINKO_SOURCE_DIR "/data/missions.json");
    ASSERT_TRUE(catalogue.ok());
    scene::SceneSetup setup;
    setup.catalogue = std::move(catalogue.missions);
    scene::BuildGameScene(setup);
    // One step only. Build would run another second, by which time the fader has revealed the page
    // and there would be no fade left to measure.
    w.Step(1);
    EXPECT_EQ(Page(), "StartPage");
    GameObject* start = w.scene().Find("StartPanel");
    ASSERT_NE(start, nullptr);
    // Full scale after a single frame means that no opening animation is under way.
    EXPECT_FLOAT_EQ(start->transform.localScale.x, 1.0f) << "the first page played its show clip";
    for (const char* hidden : {"PausePanel", "ShopPanel", "MissionPanel", "LevelPanel", "LevelCompletedPanel"})
        EXPECT_EQ(w.scene().Find(hidden), nullptr) << hidden << " shows at start";
    GameObject* fade = w.scene().Find("FadeImage");
    ASSERT_NE(fade, nullptr);
    const float first = fade->GetComponent<engine::Image>()->color.a;
    // The fader must still cover more than half after the first frame. The later check only asks
    // that its alpha has dropped, so the exact speed of the fade is free to change.
    EXPECT_GT(first, 0.5f);
    w.Advance(0.4);
    EXPECT_LT(fade->GetComponent<engine::Image>()->color.a, first) << "the fader does not reveal the scene";
    EXPECT_FLOAT_EQ(w.world().timeScale, 1.0f);
    EXPECT_EQ(w.world().targetFrameRate, 60);
}

TEST_F(PageTourTest, EveryPageIsReachedWithTapsAndItsControlsAreThumbSized) {
    Build();
    ExpectThumbSizedControls();
    ToMissions();
    EXPECT_EQ(Page(), "MissionPage");
    ExpectThumbSizedControls();
    TapNamed("MissionTile0");
    EXPECT_EQ(Page(), "LevelPage");
    ExpectThumbSizedControls();
    // Level buttons are found by their component rather than by name, so this is tapped directly
    // and then settled by hand.
    LevelItem* first = w.scene().FindFirstActive<LevelItem>();
    ASSERT_NE(first, nullptr);
    w.Tap(first->gameObject());
    Settle();
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_FLOAT_EQ(w.world().timeScale, 1.0f);
    ExpectThumbSizedControls();
    TapNamed("PauseButton");
    WaitFor("PausePage");
    EXPECT_EQ(Page(), "PausePage");
    EXPECT_FLOAT_EQ(w.world().timeScale, 0.0f);
    ExpectThumbSizedControls();
    TapIn("PausePanel", "PauseShopButton");
    EXPECT_EQ(Page(), "ShopPage");
    // The shop sets no time scale of its own, so the pause card's 0 has to carry over.
    EXPECT_FLOAT_EQ(w.world().timeScale, 0.0f) << "the paused level's clock ran in the shop";
    EXPECT_EQ(AudioManager::Instance()->currentTrack, "game") << "the level's music stops for the pause card or shop";
    EXPECT_FALSE(Play()->isPlay);
    ExpectThumbSizedControls();
    TapNamed("ShopBackButton");
    EXPECT_EQ(Page(), "PausePage");
    EXPECT_TRUE(w.scene().Find("Board") || w.scene().Find("BoardPanel")) << "the board went missing behind the card";
    TapIn("PausePanel", "ResumeButton");
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
}

TEST_F(PageTourTest, ResultCardsAreReachedAndTheirControlsAreThumbSized) {
    Build();
    ToCompleted();
    ExpectThumbSizedControls();
    TapIn("LevelCompletedPanel", "HomeButton");
    EXPECT_EQ(Page(), "LevelPage");
    // Home led to the level page, but ToFailed starts from PlayButton, so two steps back are
    // needed to reach the start page.
    TapNamed("LevelBackButton");
    TapNamed("MissionBackButton");
    ToFailed();
    ExpectThumbSizedControls();
    TapIn("LevelFailedPanel", "ReplayButton");
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
}

// Where one press of the back key leads from each page.
struct BackCase {
    const char* from;
    // The fixture helper that brings the game to the page named in from, run on the test object
    // through a member pointer.
    void (PageTourTest::*reach)();
    const char* to;
};

class BackKeyTour : public PageTourTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTour, OnePressGoesBackOnePage) {
    const BackCase& c = GetParam();
    Build();
    (this->*c.reach)();
    // Some helpers do not assert their page, so this stops a case that would otherwise press back
    // on the wrong one.
    ASSERT_EQ(Page(), c.from);
    ExpectThumbSizedControls();
    w.PressBack();
    Settle();
    EXPECT_EQ(Page(), c.to);
    // By now 1.6 s have passed since the press. From the pause card, a press that acted twice
    // would resume the level and pause it again, and this wait gives that time to show.
    w.Advance(1.0);
    EXPECT_EQ(Page(), c.to) << "the same press acted twice";
    EXPECT_FALSE(Dialog()->isOpen());
}

// StartPage has no row because back opens a question there, which the test's last check rules out;
// it has its own test below.
INSTANTIATE_TEST_SUITE_P(EveryPage, BackKeyTour,
                         ::testing::Values(BackCase{"MissionPage", &PageTourTest::ToMissions, "StartPage"},
                                           BackCase{"LevelPage", &PageTourTest::ToLevels, "MissionPage"},
                                           BackCase{"PausePage", &PageTourTest::ToPause, "GamePage"},
                                           BackCase{"ShopPage", &PageTourTest::ToShopFromStart, "StartPage"},
                                           BackCase{"ShopPage", &PageTourTest::ToShopFromPause, "PausePage"},
                                           BackCase{"LevelCompleted", &PageTourTest::ToCompleted, "LevelPage"},
                                           BackCase{"LevelFailed", &PageTourTest::ToFailed, "LevelPage"},
                                           BackCase{"GameOverPage", &PageTourTest::ToGameOver, "LevelPage"},
                                           BackCase{"WinPage", &PageTourTest::ToWin, "LevelPage"}),
                         [](const ::testing::TestParamInfo<BackCase>& row) {
                             // Test names within a suite must be unique. ShopPage appears twice as
                             // a starting page, so the target is added: ShopPageToStartPage and
                             // ShopPageToPausePage.
                             return std::string(row.param.from) + "To" + row.param.to;
                         });

TEST_F(PageTourTest, TheBackKeyOnTheStartPageAsksToLeaveAndASecondPressStays) {
    Build();
    w.PressBack();
    ASSERT_TRUE(Dialog()->isOpen());
    EXPECT_EQ(Dialog()->tileText->text, "Leave Pawlinko?");
    // A dialog ignores answers in its first moments, so the second press has to wait until it has
    // settled.
    w.Advance(0.5);
    w.PressBack();  // closes the question; the start page does not ask again on the same press
    w.Advance(0.5);
    EXPECT_FALSE(Dialog()->isOpen());
    // quitRequested only records the wish to leave. The world goes on stepping, so a test can look
    // at it after the answer.
    EXPECT_FALSE(w.world().quitRequested());
    EXPECT_EQ(Page(), "StartPage");
}

TEST_F(PageTourTest, QuitAsksAndOnlyYesEndsTheProgram) {
    Build();
    TapNamed("QuitButton");
    ASSERT_TRUE(Dialog()->isOpen());
    // The dialog is up over the start page, so this measures its buttons along with the page's
    // own.
    ExpectThumbSizedControls();
    TapNamed("NoButton");
    EXPECT_FALSE(Dialog()->isOpen());
    EXPECT_FALSE(w.world().quitRequested());
    TapNamed("QuitButton");
    TapNamed("YesButton");
    EXPECT_TRUE(w.world().quitRequested());
}

// A web page cannot close its tab: its start page offers no Quit, and the back key there does nothing,
// while the game's other pages still go back as ever.
TEST_F(PageTourTest, AWebPageHasNoQuitAndItsBackKeyStaysOnTheStartPage) {
    // Has to come before Build, as the choice to leave out the Quit button is made while the scene
    // is built. The setting is shared by the whole process.
    engine::Application::SetCanQuit(false);
    Build();
    engine::Application::SetCanQuit(true);  // the scene is built: the rest of the binary keeps its quit
    EXPECT_EQ(w.scene().Find("QuitButton"), nullptr);
    w.PressBack();
    w.Advance(0.5);
    EXPECT_FALSE(Dialog()->isOpen()) << Dialog()->tileText->text;
    EXPECT_FALSE(w.world().quitRequested());
    EXPECT_EQ(Page(), "StartPage");
    TapNamed("ShopButton");
    ASSERT_EQ(Page(), "ShopPage");
    w.PressBack();
    w.Advance(0.5);
    EXPECT_EQ(Page(), "StartPage");
}

TEST_F(PageTourTest, ABackPressWhileADialogIsUpOnlyClosesIt) {
    Build();
    ToGame();
    Dialog()->OpenDialog("Title", "Message", [] {});
    // Pressed earlier, the key might be ignored by the dialog, and the test would not show which
    // of the two took the press.
    w.Advance(DialogMessage::kSettleSeconds);
    w.PressBack();
    w.Advance(0.5);
    EXPECT_FALSE(Dialog()->isOpen());
    EXPECT_EQ(Page(), "GamePage") << "the press that closed the dialog also paused the level";
    EXPECT_TRUE(Play()->isPlay);
}

// One back key press reaches every control that carries it, in whatever order: resuming must not let
// the game page's pause control, now current, take the same press.
TEST_F(PageTourTest, AControlOfAPageThatCameUpInThisFrameDoesNotAct) {
    Build();
    ToPause();
    // Invoke runs the click handlers on the spot with no step between, so this and the pause
    // control's click below fall in one frame. Taps through TapNamed would settle in between and
    // miss the case.
    In("PausePanel", "ResumeButton")->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_EQ(Page(), "GamePage");
    w.scene().Find("PauseButton")->GetComponent<engine::Button>()->onClick.Invoke();  // the same frame
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
    w.Step(1);
    TapNamed("PauseButton");  // a frame later it pauses as ever
    WaitFor("PausePage");
    EXPECT_EQ(Page(), "PausePage");
}

TEST_F(PageTourTest, PlayStartsTheFirstLevelNotYetCleared) {
    Build();
    // Levels are counted from 0, so this clears id 0. With the current id set back to 0 below, the
    // 1 expected at the end has to come from Play looking for the first uncleared level, not from
    // an id left over from the win.
    ToCompleted();  // level 1 of the first mission is won
    TapIn("LevelCompletedPanel", "HomeButton");
    TapNamed("LevelBackButton");
    TapNamed("MissionBackButton");
    ASSERT_EQ(Page(), "StartPage");
    Progress()->LevelCurrentID = 0;  // what a restart of the program would leave: the ids are not kept
    TapNamed("PlayButton");
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_EQ(Progress()->MissionCurrentID, 0);
    EXPECT_EQ(Progress()->LevelCurrentID, 1);
}

TEST_F(PageTourTest, ThePauseCardsTogglesMuteMusicAndEffectsApart) {
    Build();
    ToPause();
    AudioManager* audio = AudioManager::Instance();
    ASSERT_FLOAT_EQ(audio->musicVolume(), 1.0f);
    ASSERT_FLOAT_EQ(audio->sfxVolume(), 1.0f);
    // Each toggle is named beneath it, clear of Resume below.
    const engine::Rect resume = In("PausePanel", "ResumeButton")->CanvasRect();
    const std::tuple<const char*, const char*, const char*> labels[] = {{"ButtonMusic", "MusicLabel", "Music"},
                                                                        {"ButtonSound", "EffectsLabel", "Sounds"}};
    for (const auto& [toggle, label, words] : labels) {
        const engine::Rect above = In("PausePanel", toggle)->CanvasRect();
        GameObject* named = In("PausePanel", toggle)->parent()->FindChild(label);
        ASSERT_NE(named, nullptr) << label;
        const engine::Rect name = named->CanvasRect();
        // With y growing upwards, the label's top edge must not rise above the toggle's lower
        // edge, and further down its own lower edge must not sink below Resume's top. The label
        // therefore has to fit in the gap between the two.
        EXPECT_LE(name.y + name.height, above.y) << label << " is not beneath its toggle";
        EXPECT_NEAR(name.x + name.width * 0.5f, above.x + above.width * 0.5f, 1.0f) << label;
        EXPECT_GE(name.y, resume.y + resume.height) << label << " runs into Resume";
        EXPECT_EQ(named->GetComponent<engine::Text>()->text, words);
    }
    TapIn("PausePanel", "ButtonMusic");
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->sfxVolume(), 1.0f);
    // A toggle that is on means muted: the first tap takes the volume from 1 to 0 and turns it on.
    EXPECT_TRUE(In("PausePanel", "ButtonMusic")->GetComponent<engine::Toggle>()->isOn());
    TapIn("PausePanel", "ButtonSound");
    EXPECT_FLOAT_EQ(audio->sfxVolume(), 0.0f);
    TapIn("PausePanel", "ButtonMusic");
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->sfxVolume(), 0.0f);
    // Shown again, each toggle reads the stored volume.
    TapIn("PausePanel", "ResumeButton");
    TapNamed("PauseButton");
    WaitFor("PausePage");
    // Music was tapped twice and is audible again, so its toggle is off; effects were tapped once,
    // so theirs is on. Reopening the card must reproduce this from the volumes.
    EXPECT_FALSE(In("PausePanel", "ButtonMusic")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_TRUE(In("PausePanel", "ButtonSound")->GetComponent<engine::Toggle>()->isOn());
}

TEST_F(PageTourTest, ThePauseCardRestartsAndGoesHome) {
    Build();
    ToPause();
    const float full = Play()->timePlay;
    TapIn("PausePanel", "ReplayButton");
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
    // The clock counts down and has run during the 0.6 s settle, so a level of 300 s would read
    // about 299.4. The margin of 1 s allows for that while still catching a clock that was not
    // refilled.
    EXPECT_NEAR(Play()->timeCurrent, full, 1.0f);
    TapNamed("PauseButton");
    WaitFor("PausePage");
    TapIn("PausePanel", "HomeButton");
    EXPECT_EQ(Page(), "LevelPage");
    EXPECT_FALSE(Play()->isPlay);
}

// Writes a small file for every capture, as a renderer that draws would, and removes them at the end.
class FileRenderer : public headless::NullRenderer {
public:
    ~FileRenderer() override {
        // The error_code form of remove does not throw for a file that cannot be removed, as an
        // exception must not leave a destructor.
        std::error_code ec;
        for (const std::string& path : written_) std::filesystem::remove(path, ec);
    }
    bool Capture(const std::string& path) override {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // true is returned and sharing may read it.
        std::ofstream(path) << "picture";
        written_.push_back(path);
        return true;
    }

private:
    std::vector<std::string> written_;
};

TEST_F(PageTourTest, TheResultCardsShareAScreenshot) {
    FileRenderer renderer;
    w.world().SetRenderer(&renderer);
    Build();
    ToCompleted();
    TapIn("LevelCompletedPanel", "ShareButton");
    w.Advance(1.0);  // the picture is taken at the end of a frame, then shared
    EXPECT_EQ(Page(), "LevelCompleted");
    // The bridge's list grows over the whole test, so the failed card's share is expected to bring
    // it to 2, not to 1 again.
    EXPECT_EQ(bridge.started.size(), 1u) << "the completed card shared nothing";
    // Replay puts a level back in play, which LevelFailed then ends.
    TapIn("LevelCompletedPanel", "ReplayButton");
    Play()->LevelFailed(true);
    WaitFor("LevelFailed");
    TapIn("LevelFailedPanel", "ShareButton");
    w.Advance(1.0);
    EXPECT_EQ(bridge.started.size(), 2u) << "the failed card shared nothing";
    // The world belongs to the fixture and outlives this local renderer, so it must let go of it
    // before the test returns.
    w.world().SetRenderer(&w.renderer());
}

#ifdef PAWLINKO_HAS_SDL
// Every page drawn by the real renderer into an offscreen picture and written to PNG (in the folder
// PAWLINKO_PAGE_SHOTS names, or a temporary one): each picture holds more than a blank screen.
TEST_F(PageTourTest, EveryPageIsDrawn) {
    sdl::WindowOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    sdl::FrontEnd front(options);
    ASSERT_TRUE(front.ok()) << front.error();
    const char* named = std::getenv("PAWLINKO_PAGE_SHOTS");
    const std::filesystem::path dir = named ? std::filesystem::path(named)
                                            : std::filesystem::temp_directory_path() / "pawlinko_page_shots";
    std::filesystem::create_directories(dir);
    std::vector<std::string> written;
    auto shoot = [&](const std::string& name) {
        const std::string path = (dir / (name + ".png")).string();
        // Clears a picture left by an earlier run. Otherwise a capture that failed would go
        // unnoticed, as the old file would still load in the check at the end.
        std::filesystem::remove(path);
        w.world().SetRenderer(&front.renderer());  // only the frames shot are drawn: the tour stays quick
        // The capture is only a request, carried out at the end of the next frame. The renderer
        // must therefore be set before the step and put back after it.
        w.world().RequestCapture(path);
        w.Step(1);
        w.world().SetRenderer(&w.renderer());
        written.push_back(path);
    };
    Build();
    shoot("01_start");
    ToMissions();
    shoot("02_missions");
    TapNamed("MissionTile0");
    shoot("03_levels");
    TapNamed("LevelBackButton");
    TapNamed("MissionBackButton");
    ToGame();
    w.Advance(1.5);
    shoot("04_game");
    if (CellItem* cell = w.scene().FindFirstActive<CellItem>()) w.Tap(cell->gameObject());
    w.Advance(0.1);
    shoot("04b_selected");
    TapNamed("HintButton");
    shoot("04c_hint");
    TapNamed("PauseButton");
    WaitFor("PausePage");
    shoot("05_pause");
    TapIn("PausePanel", "PauseShopButton");
    shoot("06_shop");
    TapNamed("ShopBackButton");
    TapIn("PausePanel", "ResumeButton");
    Play()->LeveFinish(1234);
    WaitFor("LevelCompleted");
    w.Advance(2.0);
    shoot("07_completed");
    TapIn("LevelCompletedPanel", "ReplayButton");
    Play()->LevelFailed(true);
    WaitFor("LevelFailed");
    shoot("08_failed");
    TapIn("LevelFailedPanel", "ReplayButton");
    // Replay has started a level again, so play is stopped by hand before the last two cards are
    // shown directly, as ToGameOver does.
    Play()->isPlay = false;
    UIManager::Instance()->ShowPage("GameOverPage");
    Settle();
    shoot("09_game_over");
    UIManager::Instance()->ShowPage("WinPage");
    Settle();
    shoot("10_win");
    // Home leads to the level page, and two steps back reach the start page, where the Quit button
    // is.
    TapIn("WinPanel", "HomeButton");
    TapNamed("LevelBackButton");
    TapNamed("MissionBackButton");
    TapNamed("QuitButton");
    shoot("11_quit_dialog");

    for (const std::string& path : written) {
        SDL_Surface* picture = IMG_Load(path.c_str());
        ASSERT_NE(picture, nullptr) << path << " was not written";
        // Converting to one known 32-bit format lets each pixel be compared as a single Uint32,
        // whatever format the PNG was loaded in. The loaded surface is freed before the assertion
        // so that a failure does not leak it.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(picture);
        ASSERT_NE(argb, nullptr);
        const Uint32* pixels = static_cast<const Uint32*>(argb->pixels);
        int differing = 0;
        // Samples every eighth pixel both ways and counts those unlike the top left one. A 540 by
        // 960 picture gives 68 columns by 120 rows, 8160 samples, of which more than 200 must
        // differ, about one in forty. The pitch is in bytes and may include padding, so it is
        // divided by 4 to step from row to row.
        for (int y = 0; y < argb->h; y += 8)
            for (int x = 0; x < argb->w; x += 8)
                if (pixels[y * (argb->pitch / 4) + x] != pixels[0]) ++differing;
        SDL_FreeSurface(argb);
        EXPECT_GT(differing, 200) << path << " is nearly blank";
    }
    std::printf("Page pictures in %s\n", dir.string().c_str());
}
#endif

}  // namespace
