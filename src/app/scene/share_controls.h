// The start page's ways out of the game: share the high score as text or with a screenshot, rate the
// game on its store page, and the maker's other games with its attention badge.
#pragma once

#include "engine/game_object.h"

namespace scene {

// Adds the buttons to the start panel and the share manager to the scene.
void BuildShareControls(engine::GameObject* startPanel);

}  // namespace scene
