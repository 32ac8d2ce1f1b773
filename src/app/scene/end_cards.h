// The cards that end a run of play without a grade: the dead board whose last-chance video was skipped
// (try again or home) and the last mission cleared (share or home). The back key presses home on both.
#pragma once

#include "engine/game_object.h"
#include "ui/ui_panel.h"

namespace scene {

UIPanel* BuildGameOverCard(engine::GameObject* canvas);
UIPanel* BuildWinCard(engine::GameObject* canvas);

}  // namespace scene
