// The result cards: the level-complete card (level, stars, counted-up score, bonus gold line) and the
// level-failed card (the reason, level and score), each with its buttons.
#pragma once

#include "engine/game_object.h"
#include "ui/ui_panel.h"

namespace scene {

UIPanel* BuildLevelCompletedCard(engine::GameObject* canvas);
UIPanel* BuildLevelFailedCard(engine::GameObject* canvas);

}  // namespace scene
