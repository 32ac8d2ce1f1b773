// The controls' small components: the press animation, the mute toggle's picture and click, the
// volume binders of the music and effects toggles, and the back key as a click, all through real
// pointer events, key presses and frames of the fixed step.
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_fixture.h"
#include "engine/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/toggle.h"
#include "ui/android_back_button.h"
#include "ui/button_animation_controller.h"
#include "ui/button_music.h"
#include "ui/button_sound.h"
#include "ui/toggle_animation.h"

namespace {

using engine::GameObject;
using engine::RawPointerEvent;

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { w.manager->sounds.push_back(Sound{"button", {audio_testing::Clip("button#0")}}); }

    // A 300 x 150 control at p with an image child resting at height 14.
    GameObject* Control(const std::string& name, engine::Vec2 p, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->transform.sizeDelta = {300, 150};
        object->transform.localPosition = engine::Vec3(p);
        object->AddComponent<engine::Image>();
        return object;
    }
    GameObject* Face(GameObject* control) {
        GameObject* face = GameObject::Create("Face", control);
        face->transform.localPosition = {0, 14, 0};
        return face;
    }
    int ButtonSounds() {
        int n = 0;
        for (const std::string& clip : w.audio().OneShots()) n += clip == "button#0";
        return n;
    }

    audio_testing::AudioWorld w;
};

TEST_F(ControlsTest, AHeldButtonSinksAndAQuickTapEndsAtRest) {
    GameObject* control = Control("Button", {0, 0});
    control->AddComponent<engine::Button>();
    auto* press = control->AddComponent<ButtonAnimationController>();
    GameObject* face = Face(control);
    press->buttonImg = face;
    press->imgHeight = 14.0f;

    w.world().QueuePointer({RawPointerEvent::Type::Down, 0, {0, 0}});
    w.Advance(0.3);
    EXPECT_FLOAT_EQ(face->transform.localPosition.y, 0.0f);  // held: sunk onto its base
    w.world().QueuePointer({RawPointerEvent::Type::Up, 0, {0, 0}});
    w.Advance(0.3);
    EXPECT_FLOAT_EQ(face->transform.localPosition.y, 14.0f);

    // Released halfway through the sinking: the rise starts where the image is and has the last word.
    w.world().QueuePointer({RawPointerEvent::Type::Down, 0, {0, 0}});
    w.Step(6);
    const float halfway = face->transform.localPosition.y;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 14.0f);
    w.world().QueuePointer({RawPointerEvent::Type::Up, 0, {0, 0}});
    w.Advance(0.3);
    EXPECT_FLOAT_EQ(face->transform.localPosition.y, 14.0f);
    EXPECT_FLOAT_EQ(face->transform.localPosition.x, 0.0f);
}

// Music at 0, effects at 0.5: the music toggle shows on (muted), the effects toggle off, the mute toggle
// shows sound on, and its click mutes both.
TEST_F(ControlsTest, TogglesFollowTheStoredVolumes) {
    w.manager->SetMusicVolume(0.0f);
    w.manager->SetSfxVolume(0.5f);
    const engine::SpriteRef on = engine::Sprite::Make("sound-on");
    const engine::SpriteRef off = engine::Sprite::Make("sound-off");

    GameObject* musicObject = Control("Music", {-350, 400});
    musicObject->SetActive(false);
    auto* musicToggle = musicObject->AddComponent<engine::Toggle>();
    musicObject->AddComponent<ButtonMusic>();
    GameObject* sfxObject = Control("Sfx", {0, 400});
    sfxObject->SetActive(false);
    auto* sfxToggle = sfxObject->AddComponent<engine::Toggle>();
    sfxToggle->SetIsOn(true, false);
    sfxObject->AddComponent<ButtonSound>();
    GameObject* muteObject = Control("Mute", {350, 400});
    muteObject->SetActive(false);
    auto* mute = muteObject->AddComponent<ToggleAnimation>();
    mute->activeSprite = on;
    mute->deactiveSprite = off;
    mute->targetImage = muteObject->GetComponent<engine::Image>();
    muteObject->AddComponent<engine::Button>()->onClick.AddListener([mute] { mute->OnClick(); });
    bool heard = false;
    musicToggle->onValueChanged.push_back([&heard](bool) { heard = true; });

    for (GameObject* o : {musicObject, sfxObject, muteObject}) o->SetActive(true);
    EXPECT_TRUE(musicToggle->isOn());
    EXPECT_FALSE(sfxToggle->isOn());
    EXPECT_FALSE(heard);  // showing the volume switches nothing
    EXPECT_EQ(mute->targetImage->overrideSprite, on);

    w.Tap(muteObject);  // partly muted: the click mutes both
    EXPECT_FLOAT_EQ(w.manager->musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(w.manager->sfxVolume(), 0.0f);
    EXPECT_EQ(mute->targetImage->overrideSprite, off);

    // A toggle still shown keeps what it showed; shown again it reads the volume anew.
    EXPECT_FALSE(sfxToggle->isOn());
    sfxObject->SetActive(false);
    sfxObject->SetActive(true);
    EXPECT_TRUE(sfxToggle->isOn());

    w.Tap(muteObject);
    EXPECT_FLOAT_EQ(w.manager->musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(w.manager->sfxVolume(), 1.0f);
    EXPECT_EQ(mute->targetImage->overrideSprite, on);
}

TEST_F(ControlsTest, VolumeBindersPlayTheButtonSoundOnClick) {
    GameObject* a = Control("MusicButton", {-200, 0});
    a->AddComponent<engine::Button>();
    a->AddComponent<engine::Toggle>();
    a->AddComponent<ButtonMusic>();
    GameObject* b = Control("SoundButton", {200, 0});
    b->AddComponent<engine::Button>();
    b->AddComponent<ButtonSound>();
    EXPECT_EQ(a->GetComponent<engine::Button>()->onClick.count(), 1u);
    w.Tap(a);
    EXPECT_EQ(ButtonSounds(), 1);
    w.Advance(0.2);  // past the window in which one sound is not played twice
    w.Tap(b);
    EXPECT_EQ(ButtonSounds(), 2);
}

TEST_F(ControlsTest, ABinderWithoutAButtonStillSetsItsToggle) {
    w.manager->SetMusicVolume(0.0f);
    GameObject* object = Control("MusicToggleOnly", {0, 0});
    object->SetActive(false);
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetIsOn(false, false);
    auto* binder = object->AddComponent<ButtonMusic>();
    object->SetActive(true);
    EXPECT_EQ(binder->toggle.get(), toggle);
    EXPECT_TRUE(toggle->isOn());
    w.Tap(object);
    EXPECT_EQ(ButtonSounds(), 0);

    GameObject* bare = Control("Bare", {0, -400});
    bare->AddComponent<ButtonSound>();  // neither a toggle nor a button: nothing to do, nothing breaks
    w.Step();
}

TEST_F(ControlsTest, TheBackKeyClicksEveryActiveBackButton) {
    GameObject* screen = GameObject::Create("Screen");
    int first = 0;
    int second = 0;
    int hidden = 0;
    auto back = [&](const std::string& name, GameObject* parent, int* count) {
        GameObject* object = Control(name, {0, 0}, parent);
        auto* button = object->AddComponent<engine::Button>();
        button->onClick.AddListener([count] { ++*count; });
        object->AddComponent<AndroidBackButton>();
        return button;
    };
    engine::Button* a = back("BackA", screen, &first);
    back("BackB", screen, &second);
    GameObject* inactiveScreen = GameObject::Create("Inactive");
    back("BackC", inactiveScreen, &hidden);
    inactiveScreen->SetActive(false);
    a->interactable = false;  // the key stands for the button itself
    w.Step();

    w.PressBack();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(hidden, 0);
    w.Step(3);  // one press, one click
    EXPECT_EQ(first, 1);

    screen->SetActive(false);
    w.PressBack();
    EXPECT_EQ(first, 1);
}

}  // namespace

namespace {

// A press that brings up another screen with its own back button belongs to the screen it was made on.
TEST_F(ControlsTest, ABackButtonShownByTheSamePressDoesNotTakeIt) {
    GameObject* first = Control("First", {0, 0});
    GameObject* second = Control("Second", {0, 0});
    first->AddComponent<engine::Button>()->onClick.AddListener([first, second] {
        first->SetActive(false);
        second->SetActive(true);
    });
    first->AddComponent<AndroidBackButton>();
    int seconds = 0;
    second->AddComponent<engine::Button>()->onClick.AddListener([&seconds] { ++seconds; });
    second->AddComponent<AndroidBackButton>();  // checked after the first binder in a frame
    w.Step();                                   // both started, as on screens that have been shown before
    second->SetActive(false);
    w.Step();

    w.PressBack();
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(seconds, 0);
    w.PressBack();
    EXPECT_EQ(seconds, 1);
}

}  // namespace
