// The pause card over the stopped board: the music and effects toggles, then resume (the back key
// too), the shop, restart and home.
#pragma once

#include "engine/game_object.h"
#include "ui/ui_panel.h"

namespace scene {

UIPanel* BuildPauseCard(engine::GameObject* canvas);

}  // namespace scene
