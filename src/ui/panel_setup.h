// Plain helpers for a scene that lays out pages: turn an object into a panel with the standard show and
// hide clips, and make page records.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/game_object.h"
#include "engine/widgets/clip_player.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"

namespace panel_setup {

inline constexpr const char* kShowClip = "PanelShow";
inline constexpr const char* kHideClip = "PanelHide";

// The standard clips: a pop in (scale 0.8 to 1, fading in) and a fade out with a slight shrink.
engine::AnimationClip ShowClip(float length = 0.25f);
engine::AnimationClip HideClip(float length = 0.2f);

// Attaches to an existing object a clip player with the standard clips and a panel that uses them (or no
// clips, so the panel appears and disappears at once).
UIPanel* AttachPanel(engine::GameObject* object, bool animated = true);

UIManager::Page MakePage(const std::string& name, std::initializer_list<UIPanel*> panels,
                         std::initializer_list<UIPanel*> ignoring = {});

}  // namespace panel_setup
