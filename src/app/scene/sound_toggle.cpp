#include "app/scene/sound_toggle.h"

#include "app/scene/ui_kit.h"
#include "audio/audio_manager.h"
#include "common/icon_pictures.h"
#include "engine/widgets/accessible_label.h"
#include "engine/widgets/toggle.h"
#include "ui/button_animation_controller.h"
#include "ui/button_music.h"
#include "ui/button_sound.h"
#include "ui/toggle_animation.h"

namespace scene {
namespace {
constexpr float kLabelRest = 6.0f;  // a label's height above the face's centre while not pressed
constexpr float kToggleSize = 140.0f;

// Crosses the toggle's picture out while the toggle is on (its volume muted) and greys its face.
class MutedMark : public engine::Component {
public:
    // All three are Refs tested before use, so the mark does nothing for a part that is gone.
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::GameObject> slash;
    engine::Ref<engine::Image> face;

protected:
    // The state is polled, not received as an event, so the picture is right however the toggle
    // was set, by a tap or by the binder. SetActive is called only when the slash differs from the
    // state.
    void Update() override {
        if (!toggle) return;
        const bool muted = toggle->isOn();
        if (slash && slash->activeSelf() != muted) slash->SetActive(muted);
        if (face) face->color = muted ? engine::Color::FromBytes(214, 204, 194) : palette::kBoardPanel;
    }
};

// A round toggle with a picture; on means muted. The binder B sets it from the stored volume when it
// shows, and a switch calls mute with the new state.
template <class Binder>
engine::GameObject* VolumeToggle(const std::string& name, engine::GameObject* parent, engine::Vec2 position, Icon icon,
                                 void (AudioManager::*mute)(bool)) {
    engine::GameObject* object = MakeNode(name, parent, position, {kToggleSize, kToggleSize});
    object->SetActive(false);  // the binder reads the volume when it is first shown
    engine::Image* face = MakePanel("Face", object, {0, 0}, {kToggleSize, kToggleSize}, palette::kBoardPanel,
                                    engine::ImageShape::Circle);
    face->raycastTarget = false;
    engine::Image* picture = MakePanel("Picture", object, {0, kLabelRest}, {86, 86}, palette::kWhite,
                                       engine::ImageShape::Sprite);
    picture->sprite = engine::Sprite::Make(IconSprite(icon), 136, 128);
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    engine::GameObject* slash = MakePanel("Slash", object, {0, 0}, {14, 130}, palette::kScoreText,
                                          engine::ImageShape::RoundedRectangle, 7)
                                    ->gameObject();
    slash->transform.localRotation = 45.0f;
    slash->GetComponent<engine::Image>()->raycastTarget = false;
    auto* catcher = object->AddComponent<engine::Image>();
    catcher->shape = engine::ImageShape::Circle;
    catcher->color = engine::Color::FromBytes(0, 0, 0, 0);
    object->AddComponent<engine::Button>();  // the binder hangs the click sound on it
    // Read as a toggle button that is pressed while muted, as the slash across it shows.
    object->AddComponent<engine::AccessibleLabel>()->text = icon == Icon::Music ? "Mute music" : "Mute sound effects";
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->onValueChanged.push_back([mute](bool muted) {
        if (AudioManager* audio = AudioManager::Instance()) (audio->*mute)(muted);
    });
    object->AddComponent<Binder>();
    auto* press = object->AddComponent<ButtonAnimationController>();
    press->buttonImg = picture->gameObject();
    press->imgHeight = kLabelRest;
    auto* mark = object->AddComponent<MutedMark>();
    mark->toggle = toggle;
    mark->slash = slash;
    mark->face = face;
    object->SetActive(true);
    return object;
}

}  // namespace

engine::GameObject* MakeMusicToggle(engine::GameObject* parent, engine::Vec2 position) {
    return VolumeToggle<ButtonMusic>("ButtonMusic", parent, position, Icon::Music, &AudioManager::MuteMusic);
}

engine::GameObject* MakeEffectsToggle(engine::GameObject* parent, engine::Vec2 position) {
    return VolumeToggle<ButtonSound>("ButtonSound", parent, position, Icon::SoundEffects, &AudioManager::MuteSFX);
}

// Relies on MakeButton naming its text child "Label". A button made with an empty text has no such
// child and is left as it was. The label is raised from the centre to its resting height first, so
// there is room to sink.
void AddPressAnimation(engine::Button* button) {
    engine::GameObject* label = button->gameObject()->FindChild("Label");
    if (!label) return;
    label->transform.localPosition.y = kLabelRest;
    auto* press = button->gameObject()->AddComponent<ButtonAnimationController>();
    press->buttonImg = label;
    press->imgHeight = kLabelRest;
}

engine::GameObject* MakeSoundToggle(engine::GameObject* parent, engine::Vec2 position) {
    engine::GameObject* object = MakeNode("SoundToggle", parent, position, {140, 140});
    object->SetActive(false);  // the toggle reads the audio state when it is first shown
    engine::Image* face = MakePanel("Face", object, {0, 0}, {140, 140}, palette::kCard, engine::ImageShape::Circle);
    face->raycastTarget = false;
    engine::Image* picture = MakePanel("Picture", object, {0, kLabelRest}, {90, 90}, palette::kWhite,
                                       engine::ImageShape::Sprite);
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    auto* catcher = object->AddComponent<engine::Image>();
    catcher->shape = engine::ImageShape::Circle;
    catcher->color = engine::Color::FromBytes(0, 0, 0, 0);
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<engine::AccessibleLabel>()->text = "Sound";
    auto* toggle = object->AddComponent<ToggleAnimation>();
    toggle->activeSprite = engine::Sprite::Make(IconSprite(Icon::SpeakerOn), 136, 128);
    toggle->deactiveSprite = engine::Sprite::Make(IconSprite(Icon::SpeakerOff), 136, 128);
    toggle->targetImage = picture;
    toggle->buttonImg = picture->gameObject();
    toggle->imgHeight = kLabelRest;
    button->onClick.AddListener([toggle = engine::Ref<ToggleAnimation>(toggle)] {
        if (toggle) toggle->OnClick();
    });
    object->SetActive(true);
    return object;
}

}  // namespace scene
