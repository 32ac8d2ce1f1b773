// The in-game display: its five bus listeners come and go with its page, the low-time warning sounds
// once per fall of the bar, the score keeps four digits, empty counters read "Free", and the arrow turns
// a fixed step a frame.
#include "play/game_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/application.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "support/headless_world.h"
#include "ui/event_dispatcher.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/panel_setup.h"
#include "ui/ui_manager.h"

namespace {

using engine::GameObject;

// Builds a two-page UI by hand, with the display on the game page, and ends with that page shown.
// Tests reach the display either through Post(), which works only while its listeners are on the
// bus, or by calling UpdateTime() directly, which needs no listener.
class GamePanelTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    UIManager* ui = nullptr;
    GamePanel* display = nullptr;

    // The events whose listener counts must rise and fall together with the page.
    const std::vector<EventID> kIds = {EventID::UpdateTime, EventID::UpdateLevel, EventID::UpdateScoreTotal,
                                       EventID::UpdateSwap, EventID::UpdateHint};

    void SetUp() override {
        AudioManager::mixBufferClearDelay = 0.0f;  // every warning is heard, however close together
        GameObject* root = GameObject::Create("UI");
        ui = root->AddComponent<UIManager>();
        UIPanel* start = panel_setup::AttachPanel(GameObject::Create("StartPanel", root), false);
        GameObject* page = GameObject::Create("GamePanel", root);
        UIPanel* game = panel_setup::AttachPanel(page, true);
        display = page->AddComponent<GamePanel>();
        display->timeProgress = GameObject::Create("Bar", page)->AddComponent<engine::Image>();
        display->scoreText = GameObject::Create("Score", page)->AddComponent<engine::Text>();
        display->levelText = GameObject::Create("Level", page)->AddComponent<engine::Text>();
        display->hintText = GameObject::Create("Hint", page)->AddComponent<engine::Text>();
        display->swapText = GameObject::Create("Swap", page)->AddComponent<engine::Text>();
        display->arrow = GameObject::Create("Arrow", page);
        ui->pages = {panel_setup::MakePage("StartPage", {start}), panel_setup::MakePage("GamePage", {game})};
        ui->pages[0].default_page = true;

        auto* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "timeout";
        // The samples are all silence, since the tests count the names of the sounds played and
        // never look at the audio itself.
        clip->samples.assign(100, 0.0f);
        audio->sounds = {{"timeout", {clip}}};
        w.Step(1);
        ui->ShowPage("GamePage");
    }

    void Post(EventID id, const EventPayload& payload) { EventDispatcherExtension::PostEvent(ui, id, payload); }
    // Counts over the whole run, not since the last call, so the expected figures in a series add
    // up.
    int Warnings() {
        int n = 0;
        for (const std::string& name : w.audio().OneShots()) n += name == "timeout" ? 1 : 0;
        return n;
    }
};

TEST_F(GamePanelTest, TheWarningSoundsOncePerFallOfTheBar) {
    struct Step {
        float share;
        int warningsSoFar;
    };
    // 0.1f is a hair above the 64-bit 0.1, so it does not count as low yet.
    const std::vector<Step> series = {{0.5f, 0},  {0.1001f, 0}, {0.1f, 0},  {0.09f, 1}, {0.05f, 1}, {0.0f, 1},
                                      {0.99f, 1}, {0.5f, 1},    {0.08f, 2}, {1.5f, 2},  {-0.01f, 3}};
    for (const Step s : series) {
        display->UpdateTime(s.share);
        w.Step(1);
        EXPECT_EQ(Warnings(), s.warningsSoFar) << "after " << s.share;
    }
    // The series ended on -0.01, so the fill is clamped to 0 and the flag that holds back a repeat
    // is still set. A share of 1.5 clamps to 1 and clears the flag.
    EXPECT_FLOAT_EQ(display->timeProgress->fillAmount(), 0.0f) << "below 0 shows an empty bar";
    EXPECT_TRUE(display->isPlayWarningSound);
    display->UpdateTime(1.5f);
    EXPECT_FLOAT_EQ(display->timeProgress->fillAmount(), 1.0f);
    EXPECT_FALSE(display->isPlayWarningSound);
}

TEST_F(GamePanelTest, TextsFromTheBus) {
    struct Case {
        EventID id;
        int value;
        // A pointer to member lets one loop check whichever text the event should change, through
        // display->*c.text.
        engine::Ref<engine::Text> GamePanel::*text;
        const char* shown;
    };
    // Padding to four digits is a minimum, not a limit: 120 becomes 0120, while 12345 keeps all
    // five. The level is not padded, and for hints a negative count reads the same as zero.
    const std::vector<Case> cases = {
        {EventID::UpdateScoreTotal, 0, &GamePanel::scoreText, "0000"},
        {EventID::UpdateScoreTotal, 7, &GamePanel::scoreText, "0007"},
        {EventID::UpdateScoreTotal, 120, &GamePanel::scoreText, "0120"},
        {EventID::UpdateScoreTotal, 12345, &GamePanel::scoreText, "12345"},
        {EventID::UpdateLevel, 7, &GamePanel::levelText, "7"},
        {EventID::UpdateHint, 0, &GamePanel::hintText, "Free"},
        {EventID::UpdateHint, -2, &GamePanel::hintText, "Free"},
        {EventID::UpdateHint, 3, &GamePanel::hintText, "3"},
        {EventID::UpdateSwap, 0, &GamePanel::swapText, "Free"},
        {EventID::UpdateSwap, 12, &GamePanel::swapText, "12"},
    };
    for (const Case& c : cases) {
        Post(c.id, EventPayload(c.value));
        EXPECT_EQ((display->*c.text)->text, c.shown) << EventIDName(c.id) << " " << c.value;
    }
    // The time event carries a float share, where the events in the table carry an int.
    Post(EventID::UpdateTime, EventPayload(0.25f));
    EXPECT_FLOAT_EQ(display->timeProgress->fillAmount(), 0.25f);
}

TEST_F(GamePanelTest, FiveListenersWhileShownAndNoneWhileHidden) {
    // Going round three times shows up a listener that is left behind or added twice, as the count
    // would then read 2. The count is checked right after ShowPage() with no frame between, so the
    // listeners must be registered within that call.
    for (int round = 0; round < 3; ++round) {
        for (EventID id : kIds) EXPECT_EQ(EventDispatcher::ListenerCount(id), 1) << EventIDName(id);
        ui->ShowPage("StartPage");
        w.Advance(0.5);  // the hide clip ends and the panel goes inactive
        for (EventID id : kIds) EXPECT_EQ(EventDispatcher::ListenerCount(id), 0) << EventIDName(id);
        Post(EventID::UpdateLevel, EventPayload(99));
        EXPECT_NE(display->levelText->text, "99") << "a hidden display hears nothing";
        ui->ShowPage("GamePage");
    }
    Post(EventID::UpdateLevel, EventPayload(4));
    EXPECT_EQ(display->levelText->text, "4");
}

TEST_F(GamePanelTest, TheArrowTurnsFiveDegreesClockwiseEveryFrame) {
    const float before = display->arrow->transform.localRotation;
    // Twelve frames at 5 degrees make 60, and clockwise means the angle goes down.
    w.Step(12);
    EXPECT_FLOAT_EQ(display->arrow->transform.localRotation, before - 60.0f);
    // A quarter of a second is as long as 15 steps of 1/60, so a turn scaled by time would add 75
    // degrees here instead of 5.
    w.world().Frame(0.25);  // a slow frame turns it no further
    EXPECT_FLOAT_EQ(display->arrow->transform.localRotation, before - 65.0f);
    // With true passed, the arrow must be still from the very next frame; no time is allowed for a
    // hide clip as in the listener test.
    ui->ShowPage("StartPage", true);
    w.Step(10);
    EXPECT_FLOAT_EQ(display->arrow->transform.localRotation, before - 65.0f) << "still while hidden";
}

// For a player who asked for less motion the arrow, which only decorates, stands still; the time bar,
// which carries the game, still falls.
TEST_F(GamePanelTest, TheArrowStandsStillForLessMotionButTheBarStillFalls) {
    // The page is already shown when the setting changes, and one frame after it is switched back
    // the arrow has turned 5 degrees, so the setting must be followed while the display runs, not
    // just read when it appears.
    engine::Screen::SetReduceMotion(true);
    const float before = display->arrow->transform.localRotation;
    Post(EventID::UpdateTime, EventPayload(0.5f));
    w.Step(12);
    EXPECT_FLOAT_EQ(display->arrow->transform.localRotation, before);
    EXPECT_FLOAT_EQ(display->timeProgress->fillAmount(), 0.5f);
    engine::Screen::SetReduceMotion(false);
    w.Step(1);
    EXPECT_FLOAT_EQ(display->arrow->transform.localRotation, before - 5.0f);
}

TEST_F(GamePanelTest, TheBarTurnsRedAndBeatsExactlyWhenTheWarningIsDue) {
    engine::Image* bar = display->timeProgress.get();
    // SetUp gives the bar no colour, and the first step, at 0.5, already expects the normal one.
    bar->color = display->normalColor;
    // The same threshold as the sound: 0.1f is a hair above a tenth, 0.09 is below it.
    const struct {
        float share;
        bool low;
    } steps[] = {{0.5f, false}, {0.1f, false}, {0.09f, true}, {0.0f, true}, {-0.01f, true}, {0.99f, false}};
    for (const auto& step : steps) {
        Post(EventID::UpdateTime, EventPayload(step.share));
        // Eight frames let the beat lift the height above 1 before it is measured. The colour is
        // compared exactly, so it must have fully changed by then, and the last step, 0.99, checks
        // that both colour and height come back from low.
        w.Step(8);
        EXPECT_EQ(display->isLowTime(), step.low) << step.share;
        EXPECT_EQ(bar->color, step.low ? display->warningColor : display->normalColor) << step.share;
        const float height = bar->gameObject()->transform.localScale.y;
        EXPECT_EQ(height > 1.0f, step.low) << "the bar beats only when low, at " << step.share;
    }
}

}  // namespace
