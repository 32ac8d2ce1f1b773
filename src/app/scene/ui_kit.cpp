/*
 * Creates the scene's objects in layers: MakeNode places and sizes an object, MakePanel and
 * MakeLabel each add one widget to such a node, and MakeButton combines a panel, a Button and a
 * label. Each returns the widget it added, or the node, so the caller can go on adjusting it.
 */
#include "app/scene/ui_kit.h"

namespace scene {

engine::GameObject* MakeNode(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                             engine::Vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // The position is local, so it counts from the parent's origin and the object moves with its
    // parent.
    go->transform.localPosition = engine::Vec3(position);
    go->transform.sizeDelta = size;
    return go;
}

engine::Image* MakePanel(const std::string& name, engine::GameObject* parent, engine::Vec2 position, engine::Vec2 size,
                         engine::Color color, engine::ImageShape shape, float radius) {
    engine::GameObject* go = MakeNode(name, parent, position, size);
    auto* image = go->AddComponent<engine::Image>();
    image->shape = shape;
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

engine::Text* MakeLabel(const std::string& name, engine::GameObject* parent, engine::Vec2 position, engine::Vec2 size,
                        const std::string& text, int fontSize, engine::Color color, engine::TextAlign align) {
    engine::GameObject* go = MakeNode(name, parent, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = align;
    return label;
}

engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                           engine::Vec2 size, const std::string& label, engine::Color color,
                           std::function<void()> onClick, int fontSize) {
    // A radius of half the height makes the ends full half circles: 85 for a button 170 high.
    engine::Image* face = MakePanel(name, parent, position, size, color, engine::ImageShape::RoundedRectangle,
                                    size.y * 0.5f);
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    // A null onClick is allowed and adds no listener, which lets a caller attach its own later.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // White letters on the darker faces, dark ones on the light faces (yellow, cream), so both read.
    const float lightness = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    // For example, kPrimary comes to about 0.65 and gets white letters, while kAccent comes to
    // about 0.78 and gets ink.
    const engine::Color letters = lightness > 0.7f ? palette::kInk : palette::kWhite;
    // AddPressAnimation finds this child by the name "Label", so the two must agree.
    if (!label.empty()) MakeLabel("Label", face->gameObject(), {0, 0}, size, label, fontSize, letters);
    return button;
}

}  // namespace scene
