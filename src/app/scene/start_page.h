// The start page: the title, Play (the first level not yet cleared), the missions, the shop, the mute
// control, sharing, rating and the other games, and Quit, which the back key presses too.
#pragma once

#include "engine/game_object.h"
#include "ui/ui_panel.h"

namespace scene {

UIPanel* BuildStartPage(engine::GameObject* canvas);

}  // namespace scene
