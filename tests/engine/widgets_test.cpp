// The data model of the toggle, the scroll view and the particle burst, driven by real taps, drags and
// frames of the fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/particle_effect.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/toggle.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

// ---- toggle -------------------------------------------------------------------------------------------

class ToggleTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("music");
        go->transform.sizeDelta = {200, 100};
        go->AddComponent<Image>();
        toggle = go->AddComponent<Toggle>();
        toggle->onValueChanged.push_back([this](bool on) { heard.push_back(on); });
    }
    testing_support::HeadlessWorld w;
    Toggle* toggle = nullptr;
    std::vector<bool> heard;
};

TEST_F(ToggleTest, EachTapFlipsItAndTellsTheListenersTheNewState) {
    EXPECT_TRUE(toggle->isOn());
    w.Tap(toggle->gameObject());
    EXPECT_FALSE(toggle->isOn());
    w.Tap(toggle->gameObject());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, SettingTheSameStateOrSettingQuietlyTellsNoOne) {
    toggle->SetIsOn(true);
    toggle->SetIsOn(false, /*notify=*/false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(heard.empty());
    toggle->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
}

TEST_F(ToggleTest, ATapOnAToggleThatCannotBeUsedChangesNothing) {
    toggle->interactable = false;
    w.Tap(toggle->gameObject());
    toggle->interactable = true;
    toggle->SetEnabled(false);
    w.Tap(toggle->gameObject());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(heard.empty());
}

// ---- scroll rect --------------------------------------------------------------------------------------

// A 1000-wide view over 3000-wide content: 2000 units to scroll, horizontally only.
class ScrollRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* view = GameObject::Create("view");
        view->transform.sizeDelta = {1000, 400};
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* content = GameObject::Create("content", view);
        content->transform.sizeDelta = {3000, 400};
        scroll->content = content;
    }
    Vec3 ContentPosition() const { return scroll->content->transform.localPosition; }

    testing_support::HeadlessWorld w;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ADragMovesTheContentAlongItsAxesOnlyAndWithinItsRange) {
    EXPECT_EQ(scroll->scrollRange(), (Vec2{2000, 0}));
    scroll->inertia = false;
    w.Drag({0, 0}, {-300, 80});
    EXPECT_FLOAT_EQ(ContentPosition().x, -300.0f);
    EXPECT_FLOAT_EQ(ContentPosition().y, 0.0f);  // not a vertical view
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0.15f);
    EXPECT_FALSE(scroll->dragging());

    w.Drag({0, 0}, {450, 0});  // past the left edge of the content: it stops there
    EXPECT_FLOAT_EQ(ContentPosition().x, 0.0f);
    w.Drag({400, 0}, {-400, 0}, 4);
    w.Drag({400, 0}, {-400, 0}, 4);
    w.Drag({400, 0}, {-400, 0}, 4);
    EXPECT_FLOAT_EQ(ContentPosition().x, -2000.0f);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 1.0f);
}

TEST_F(ScrollRectTest, NormalizedPositionIsClampedAndLeavesTheOtherAxisAlone) {
    scroll->content->transform.localPosition.y = 7;
    scroll->SetNormalizedPosition({0.25f, 1.0f});
    EXPECT_FLOAT_EQ(ContentPosition().x, -500.0f);
    EXPECT_FLOAT_EQ(ContentPosition().y, 7.0f);
    scroll->SetNormalizedPosition({3.0f, 0.0f});
    EXPECT_FLOAT_EQ(ContentPosition().x, -2000.0f);
    scroll->SetNormalizedPosition({-1.0f, 0.0f});
    EXPECT_FLOAT_EQ(ContentPosition().x, 0.0f);
}

// After the finger lifts the content glides on, slows down and comes to rest, on a paused page too
// (it counts real time), and never beyond the end of the content.
TEST_F(ScrollRectTest, AFlingGlidesOnSlowsDownAndStopsInsideTheRange) {
    Time::SetTimeScale(0.0f);
    w.Drag({0, 0}, {-100, 0}, 5);                // 20 units a frame: 1200 units a second when released
    const float released = ContentPosition().x;  // the glide begins in the frame the finger lifts
    EXPECT_NEAR(released, -120.0f, 0.01f);
    EXPECT_NEAR(scroll->velocity.x, -1200.0f * std::pow(0.135f, 1.0f / 60.0f), 1.0f);
    w.Step(10);
    const float gliding = ContentPosition().x;
    EXPECT_LT(gliding, released - 100.0f);
    EXPECT_GT(std::fabs(scroll->velocity.x), 0.0f);
    EXPECT_LT(std::fabs(scroll->velocity.x), 1200.0f);
    w.Advance(6.0);
    EXPECT_EQ(scroll->velocity, (Vec2{0, 0}));
    const float rest = ContentPosition().x;
    EXPECT_LT(rest, gliding);
    EXPECT_GT(rest, -2000.0f);
    w.Step(30);
    EXPECT_FLOAT_EQ(ContentPosition().x, rest);

    w.Drag({500, 0}, {-400, 0}, 3);  // a hard fling runs into the end and stays there
    w.Advance(6.0);
    EXPECT_FLOAT_EQ(ContentPosition().x, -2000.0f);
}

TEST_F(ScrollRectTest, ADragStopsAGlideUnderWay) {
    w.Drag({0, 0}, {-100, 0}, 5);
    w.Step(5);
    ASSERT_NE(scroll->velocity.x, 0.0f);
    w.world().QueuePointer({RawPointerEvent::Type::Down, 0, {0, 0}});
    w.Step();
    w.world().QueuePointer({RawPointerEvent::Type::Move, 0, {0, 50}});  // past the threshold, across the axis
    w.Step();
    const float held = ContentPosition().x;
    w.Step(20);
    EXPECT_FLOAT_EQ(ContentPosition().x, held);  // a finger on the content holds it
}

// ---- particle effect ----------------------------------------------------------------------------------

class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        burst = GameObject::Create("burst")->AddComponent<ParticleEffect>();
        burst->count = 12;
        burst->life = 0.6f;
        burst->colors = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
    }
    testing_support::HeadlessWorld w;
    ParticleEffect* burst = nullptr;
};

TEST_F(ParticleEffectTest, PlayThrowsItsCountOfParticlesOutFromTheCentre) {
    EXPECT_FALSE(burst->isPlaying());
    burst->Play();
    ASSERT_EQ(burst->particles().size(), 12u);
    EXPECT_TRUE(burst->isPlaying());
    for (const auto& p : burst->particles()) {
        EXPECT_EQ(p.position, (Vec2{0, 0}));
        EXPECT_TRUE(p.color == burst->colors[0] || p.color == burst->colors[1]);
        const float speed = std::hypot(p.velocity.x, p.velocity.y);
        EXPECT_GE(speed, burst->speed * 0.5f);
        EXPECT_LE(speed, burst->speed);
    }
    w.Step(6);
    for (const auto& p : burst->particles()) EXPECT_GT(std::hypot(p.position.x, p.position.y), 5.0f);
    burst->Play();  // a second burst adds to the first
    EXPECT_EQ(burst->particles().size(), 24u);
}

// Particles live 70..100 % of the effect's life, counted in game time: a paused page freezes them.
TEST_F(ParticleEffectTest, ParticlesLiveTheirLifeInGameTimeThenTheEffectEnds) {
    burst->Play();
    w.Advance(0.4);
    EXPECT_EQ(burst->particles().size(), 12u);
    Time::SetTimeScale(0.0f);
    w.Advance(5.0);
    EXPECT_EQ(burst->particles().size(), 12u);
    Time::SetTimeScale(1.0f);
    w.Advance(0.22);
    EXPECT_TRUE(burst->particles().empty());
    EXPECT_FALSE(burst->isPlaying());
}

TEST_F(ParticleEffectTest, PlayOnEnableBurstsEachTimeTheObjectIsShown) {
    burst->playOnEnable = true;
    burst->gameObject()->SetActive(false);
    EXPECT_FALSE(burst->isPlaying());
    burst->gameObject()->SetActive(true);
    EXPECT_EQ(burst->particles().size(), 12u);
    burst->Stop();
    EXPECT_FALSE(burst->isPlaying());
}

}  // namespace
