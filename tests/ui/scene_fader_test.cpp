// The screen fade on a fixed step of 1/8 s with a 0.5 s fade, so every shown alpha is exact: the first
// frame shows the start value, the image is switched off only after the last alpha not below 0, an
// In fade leaves the image on, a time scale of 0 halts a fade, and a fade can be followed by a scene load.
#include "ui/scene_fader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "support/headless_world.h"

using engine::GameObject;
using Direction = SceneFader::FadeDirection;

namespace {

constexpr double kStep = 0.125;

// Switches an object on from its Update, so the fader wakes in the middle of a frame as it would when a
// page turns it on.
class Activator : public engine::Component {
public:
    engine::Ref<GameObject> target;

protected:
    void Update() override {
        if (target) target->SetActive(true);
        target.reset();
    }
};

class SceneFaderTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    GameObject* root = nullptr;
    SceneFader* fader = nullptr;
    engine::Image* image = nullptr;

    void SetUp() override {
        root = GameObject::Create("Fader");
        root->SetActive(false);
        fader = root->AddComponent<SceneFader>();
        fader->fadeSpeed = 0.5f;
        image = GameObject::Create("Image", root)->AddComponent<engine::Image>();
        image->color = {0.2f, 0.4f, 0.6f, 1.0f};
        fader->fadeOutUIImage = image;
    }

    void Frame() { w.world().Frame(kStep); }
    // Runs frames and notes the alpha each one drew, or -1 where the image was off.
    std::vector<float> Shown(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Frame();
            out.push_back(image->enabled() ? image->color.a : -1.0f);
        }
        return out;
    }
    void WakeInAFrame() { GameObject::Create("Activator")->AddComponent<Activator>()->target = root; }
};

TEST_F(SceneFaderTest, WakingRevealsTheSceneAndSwitchesTheImageOffAfterTheLastAlphaNotBelowZero) {
    WakeInAFrame();
    EXPECT_EQ(Shown(7), (std::vector<float>{1.0f, 0.75f, 0.5f, 0.25f, 0.0f, -1.0f, -1.0f}));
    EXPECT_EQ(image->color.a, 0.0f);  // switched off, never shown below 0
    EXPECT_EQ(image->color.r, 0.2f);  // the layout's colour is kept
    EXPECT_EQ(image->color.b, 0.6f);
}

TEST_F(SceneFaderTest, AFadeInSwitchesTheImageOnAndLeavesItOn) {
    root->SetActive(true);
    Shown(6);
    ASSERT_FALSE(image->enabled());
    fader->StartRoutine(fader->Fade(Direction::In));
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color.a, 0.0f);  // the first step shows the start value
    EXPECT_EQ(Shown(6), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(SceneFaderTest, TimeScaleZeroHaltsAFade) {
    WakeInAFrame();
    Shown(2);
    ASSERT_EQ(image->color.a, 0.75f);
    w.world().timeScale = 0.0f;
    // The step taken after 0.75 was drawn is shown next; from then on nothing moves.
    EXPECT_EQ(Shown(5), (std::vector<float>(5, 0.5f)));
    w.world().timeScale = 0.5f;  // half speed: an eighth of the fade per frame
    EXPECT_EQ(Shown(3), (std::vector<float>{0.5f, 0.375f, 0.25f}));
}

TEST_F(SceneFaderTest, SwitchingTheFaderOffStopsItsFadeAndWakingItStartsAfresh) {
    WakeInAFrame();
    Shown(3);
    root->SetActive(false);
    Shown(3);
    EXPECT_EQ(image->color.a, 0.5f);
    WakeInAFrame();
    EXPECT_EQ(Shown(2), (std::vector<float>{1.0f, 0.75f}));
}

TEST_F(SceneFaderTest, FadeAndLoadSceneLoadsOnlyAfterTheFadeHasEnded) {
    engine::SceneManager::Register("Next", [] { GameObject::Create("NextScene"); });
    root->SetActive(true);
    Shown(6);
    fader->StartRoutine(fader->FadeAndLoadScene(Direction::In, "Next"));
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
        Frame();
        EXPECT_EQ(image->color.a, expected);
        EXPECT_EQ(w.scene().Find("NextScene"), nullptr);
    }
    for (int i = 0; i < 3 && !w.scene().Find("NextScene"); ++i) Frame();
    EXPECT_NE(w.scene().Find("NextScene"), nullptr);
    EXPECT_EQ(w.scene().Find("Fader"), nullptr);
}

TEST_F(SceneFaderTest, AFadeOfNoLengthEndsAtOnce) {
    fader->fadeSpeed = 0.0f;
    w.world().timeScale = 0.0f;
    root->SetActive(true);
    Shown(2);
    EXPECT_FALSE(image->enabled());
    fader->StartRoutine(fader->Fade(Direction::In));
    Shown(2);
    EXPECT_EQ(w.world().routines().count(), 0);
}

}  // namespace
