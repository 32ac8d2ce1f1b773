// The shop page: the gold, hints and swaps held, and the two offers that spend gold on a hint or a swap.
#pragma once

#include "engine/game_object.h"
#include "ui/ui_panel.h"

namespace scene {

UIPanel* BuildShopPage(engine::GameObject* canvas);

}  // namespace scene
