// The level page: the current mission's levels as pages of 12 tiles in a scroll picker, built from the
// page and tile templates each time the page is shown.
#pragma once

#include <memory>

#include "engine/game_object.h"
#include "engine/prefab.h"
#include "ui/ui_panel.h"

namespace scene {

std::shared_ptr<engine::Prefab> LevelPagePrefab();  // one page of the grid: 3 columns, 4 rows
std::shared_ptr<engine::Prefab> LevelTilePrefab();  // one level tile

UIPanel* BuildLevelPage(engine::GameObject* canvas);

}  // namespace scene
