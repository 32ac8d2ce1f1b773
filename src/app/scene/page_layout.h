// The page table: every page of the game, the panels it shows and leaves alone, and what it asks of the
// rest of the game (banner, music, time scale). Each page's panels are built in a file of their own.
#pragma once

#include <vector>

#include "app/scene/board_layout.h"
#include "engine/assets.h"
#include "ui/page_names.h"

namespace scene {

void BuildPages(const BoardObjects& board, const std::vector<engine::SpriteRef>& tilePictures);

}  // namespace scene
