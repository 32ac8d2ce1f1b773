// What the menu pages share: a full-screen panel with a title and a back control that the back key
// (Escape on a desktop) also presses.
#pragma once

#include <functional>
#include <string>

#include "engine/game_object.h"
#include "ui/ui_panel.h"

namespace scene {

UIPanel* MenuPanel(const std::string& name, engine::GameObject* canvas, const std::string& title);
// Wraps a control's action so that it runs only while page is the current one: a page playing its
// hide clip still shows its controls for a moment, and a tap on them must not act.
std::function<void()> OnPage(const std::string& page, std::function<void()> action);

// A back control at the top left, named name, that runs onBack when tapped or when the back key goes
// down while its page is the current one. A page still playing its hide clip is not: one press of the
// back key right after a page change goes back one page, not two.
engine::GameObject* BackControl(const std::string& name, engine::GameObject* parent, const std::string& page,
                                std::function<void()> onBack);

}  // namespace scene
