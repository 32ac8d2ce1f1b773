// The game page's display: level, score and the pause control on one bar above the board, the time bar
// with its turning clock hand under them, and the hint and shuffle controls with their counts below the
// board. The widgets are laid out here; GamePanel gives them their behaviour.
#pragma once

#include "engine/game_object.h"
#include "ui/ui_panel.h"

namespace scene {

// Makes the display's panel under the canvas (no show or hide clip: it comes and goes with the board).
UIPanel* BuildGameDisplay(engine::GameObject* canvas);

}  // namespace scene
