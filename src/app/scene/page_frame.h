// What the pages share: a full-screen menu panel with a title and a back control that the back key
// (Escape on a desktop) also presses; a card over a dimmed screen with a column of buttons.
#pragma once

#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/widgets/button.h"
#include "ui/ui_panel.h"

namespace scene {

UIPanel* MenuPanel(const std::string& name, engine::GameObject* canvas, const std::string& title);
// A panel that dims the whole screen, with a card of the given height in the middle, titled; the card.
engine::GameObject* CardPanel(UIPanel** panel, const std::string& name, engine::GameObject* canvas,
                              const std::string& title, const std::string& subtitle, float height);
// A wide button of a card's column, at height y, whose label sinks while pressed.
engine::Button* CardButton(const std::string& name, engine::GameObject* card, float y, const std::string& label,
                           engine::Color color, std::function<void()> onClick);
// Wraps a control's action so that it runs only while page is the current one, was so before this
// frame, and no dialog is up: a page playing its hide clip still shows its controls for a moment, and
// a tap on them must not act; one back key press that leaves a page must not also act on the page it
// leads to; a back key press that closes the dialog must not also act on the page behind it.
std::function<void()> OnPage(const std::string& page, std::function<void()> action);

// A back control at the top left, named name, that runs onBack when tapped or when the back key goes
// down while its page is the current one. A page still playing its hide clip is not: one press of the
// back key right after a page change goes back one page, not two.
engine::GameObject* BackControl(const std::string& name, engine::GameObject* parent, const std::string& page,
                                std::function<void()> onBack, const std::string& label = "Back");
// Gives a control the back key: the key presses it (its action should be wrapped with OnPage).
void TakesBackKey(engine::Button* button);

}  // namespace scene
