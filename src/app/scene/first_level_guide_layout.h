// The first level's guide on the game page: a card over the hint and shuffle controls with the rule and
// a Skip control that the back key also presses, and the guide's line drawn over the whole page.
#pragma once

#include "engine/game_object.h"

namespace scene {

// gamePage: the game page's panel, whose bar the card covers and whose pause control it stands in for.
void BuildFirstLevelGuide(engine::GameObject* gamePage);

}  // namespace scene
