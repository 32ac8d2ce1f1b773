// The mission page: one tile per mission of the catalogue with its picture, stars and lock, the best
// score, and the way to the shop.
#pragma once

#include <vector>

#include "engine/assets.h"
#include "engine/game_object.h"
#include "ui/ui_panel.h"

namespace scene {

UIPanel* BuildMissionPage(engine::GameObject* canvas, const std::vector<engine::SpriteRef>& pictures);

}  // namespace scene
