#include "app/scene/sound_toggle.h"

#include "app/scene/ui_kit.h"
#include "ui/button_animation_controller.h"
#include "ui/toggle_animation.h"

namespace scene {
namespace {
constexpr float kLabelRest = 6.0f;  // a label's height above the face's centre while not pressed
}  // namespace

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
    auto* toggle = object->AddComponent<ToggleAnimation>();
    toggle->activeSprite = engine::Sprite::Make("emoji:1F50A", 136, 128);
    toggle->deactiveSprite = engine::Sprite::Make("emoji:1F507", 136, 128);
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
