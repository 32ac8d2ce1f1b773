// The board's part of the scene: the board panel with its grid, the line, the tile template in the pool,
// the floating score text and the two bursts, and the controllers that play on it.
#pragma once

#include <vector>

#include "engine/assets.h"

namespace engine {
class GameObject;
}

namespace scene {

struct BoardObjects {
    engine::GameObject* boardPanel = nullptr;  // goes on the game page
};

// Makes the pool, the board controller and the play controller; the panel is parented by the pages.
BoardObjects BuildBoard(const std::vector<engine::SpriteRef>& tilePictures);

}  // namespace scene
