// The sound controls: the mute control (a round button whose picture shows whether music and effects
// are muted, and whose tap mutes or unmutes both), and the music and the effects toggles (each a round
// button crossed out while its volume is off). Also the press animation the menu buttons share.
#pragma once

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/widgets/button.h"

namespace scene {

engine::GameObject* MakeSoundToggle(engine::GameObject* parent, engine::Vec2 position);
engine::GameObject* MakeMusicToggle(engine::GameObject* parent, engine::Vec2 position);
engine::GameObject* MakeEffectsToggle(engine::GameObject* parent, engine::Vec2 position);
// Makes a button's label sink while a finger holds the button.
void AddPressAnimation(engine::Button* button);

}  // namespace scene
