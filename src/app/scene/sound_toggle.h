// The sound on/off control: a round button whose picture shows whether music and effects are muted,
// and whose tap mutes or unmutes both. Also the press animation the menu buttons share.
#pragma once

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/widgets/button.h"

namespace scene {

engine::GameObject* MakeSoundToggle(engine::GameObject* parent, engine::Vec2 position);
// Makes a button's label sink while a finger holds the button.
void AddPressAnimation(engine::Button* button);

}  // namespace scene
