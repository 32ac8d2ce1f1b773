// The board as the keyboard and the screen-reader layer see it: a grid of tiles, each named by its
// animal and place.
#pragma once

#include "engine/game_object.h"

class GameController;

namespace scene {

// Marks the tiles' parent as a focus grid whose places and names come from the board's model.
void AddBoardFocus(engine::GameObject* tilesParent, GameController* board);

}  // namespace scene
