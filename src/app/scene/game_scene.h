// The game's scene: the canvas with its pages and panels, the board, the managers, and the templates of
// tiles, floating texts and bursts. Everything a designer would lay out in an editor is built here.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"
#include "progress/mission.h"

namespace scene {

struct SceneSetup {
    std::vector<Mission> catalogue;  // the compact mission catalogue, already validated
    std::vector<engine::SpriteRef> tilePictures;
};

// Builds the scene into the current world. The default page comes up at the first frame.
void BuildGameScene(const SceneSetup& setup);

// The level a "Play" press starts: the first level not yet won, in catalogue order, among open missions.
void ChooseLevelToPlay();

}  // namespace scene
