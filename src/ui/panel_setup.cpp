// The standard panel clips and the small builders a scene uses to make panels and page records.
#include "ui/panel_setup.h"

namespace panel_setup {

engine::AnimationClip ShowClip(float length) {
    engine::AnimationClip clip;
    clip.name = kShowClip;
    clip.length = length;
    // Each key gives time, scale, a value left unset, and opacity; the second key sits at length,
    // so the motion fills the whole clip.
    clip.keys = {{0.0f, 0.8f, std::nullopt, 0.0f}, {length, 1.0f, std::nullopt, 1.0f}};
    return clip;
}

engine::AnimationClip HideClip(float length) {
    engine::AnimationClip clip;
    clip.name = kHideClip;
    clip.length = length;
    // Starts at the scale and opacity where ShowClip ends, so a fully shown panel does not jump
    // when it begins to hide.
    clip.keys = {{0.0f, 1.0f, std::nullopt, 1.0f}, {length, 0.9f, std::nullopt, 0.0f}};
    return clip;
}

UIPanel* AttachPanel(engine::GameObject* object, bool animated) {
    auto* player = object->AddComponent<engine::ClipPlayer>();
    auto* panel = object->AddComponent<UIPanel>();
    panel->anim = player;
    if (animated) {
        // The panel refers to its clips by name, so show and hide must match the names set in
        // ShowClip and HideClip.
        player->clips = {ShowClip(), HideClip()};
        panel->show = kShowClip;
        panel->hide = kHideClip;
    }
    return panel;
}

UIManager::Page MakePage(const std::string& name, std::initializer_list<UIPanel*> panels,
                         std::initializer_list<UIPanel*> ignoring) {
    UIManager::Page page;
    page.name = name;
    // Both lists keep the caller's order, and null pointers are not filtered out.
    for (UIPanel* p : panels) page.panels.push_back(p);
    for (UIPanel* p : ignoring) page.ignoring_panels.push_back(p);
    return page;
}

}  // namespace panel_setup
