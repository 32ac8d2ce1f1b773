// The game's own scene from the shipped data, for tests that play the real pages: the catalogue and the
// tile pictures of the source tree's data/ folder, built as the program builds them at start.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "app/scene/game_scene.h"
#include "app/scene/tile_pictures.h"
#include "engine/prefs.h"
#include "play/first_level_guide.h"
#include "progress/catalogue_loader.h"

namespace testing_support {

// The shipped catalogue and tile pictures; a file that does not load fails the test that asked.
inline scene::SceneSetup ShippedSetup() {
    scene::SceneSetup setup;
    CatalogueResult catalogue = CatalogueLoader::Load(PAWLINKO_SOURCE_DIR "/data/missions.json");
    EXPECT_TRUE(catalogue.ok()) << catalogue.error;
    scene::TilePictures pictures = scene::LoadTilePictures(PAWLINKO_SOURCE_DIR "/data/tile_pictures.json");
    EXPECT_TRUE(pictures.error.empty()) << pictures.error;
    setup.catalogue = std::move(catalogue.missions);
    setup.tilePictures = std::move(pictures.sprites);
    return setup;
}

// A new player's scene: the first level comes with its guide, which holds the clock until the shown pair
// is gone or skipped.
inline void BuildShippedSceneForNewPlayer() { scene::BuildGameScene(ShippedSetup()); }

// The scene of a player who has seen the first level's guide, as most tests of other things want: their
// first level's clock runs from the start.
inline void BuildShippedScene() {
    engine::Prefs::SetInt(FirstLevelGuide::kSeenKey, 1);
    BuildShippedSceneForNewPlayer();
}

}  // namespace testing_support
