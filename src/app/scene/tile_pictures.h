// The tile pictures are scene data: data/tile_pictures.json lists the animals, each drawn from its emoji.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"

namespace scene {

struct TilePictures {
    std::vector<engine::SpriteRef> sprites;  // one per tile type, in file order
    std::string error;                       // empty when the file was read
};

// Reads [{"name": "dog", "codepoint": "1F415"}, ...] into sprites with ids "emoji:<codepoint>".
TilePictures LoadTilePictures(const std::string& path);

}  // namespace scene
