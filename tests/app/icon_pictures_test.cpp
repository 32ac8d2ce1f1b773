// The browser build's atlas holds the tile pictures and the icon list, nothing else: every emoji the
// shipped scene can draw must be one of those, or a page shows a lettered stand-in in the browser.
#include "common/icon_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/move_mode.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/widgets/image.h"
#include "play/level_banner.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/toggle_animation.h"

namespace {

bool IsEmoji(const engine::SpriteRef& sprite) { return sprite && sprite->id.rfind("emoji:", 0) == 0; }

TEST(IconPictures, EveryEmojiTheSceneDrawsIsATilePictureOrAListedIcon) {
    testing_support::HeadlessWorld w;
    const scene::SceneSetup setup = testing_support::ShippedSetup();
    scene::BuildGameScene(setup);
    w.Step(1);

    std::set<std::string> atlas;
    for (const engine::SpriteRef& tile : setup.tilePictures) atlas.insert(tile->id);
    for (const IconPicture& icon : kIconPictures) atlas.insert(IconSprite(icon.icon));

    std::set<std::string> drawn;
    w.scene().Walk(
        [&drawn](engine::GameObject& object) {
            for (engine::Image* image : object.GetComponents<engine::Image>()) {
                if (IsEmoji(image->sprite)) drawn.insert(image->sprite->id);
                if (IsEmoji(image->overrideSprite)) drawn.insert(image->overrideSprite->id);
            }
            for (ToggleAnimation* toggle : object.GetComponents<ToggleAnimation>())
                for (const engine::SpriteRef& sprite : {toggle->activeSprite, toggle->deactiveSprite})
                    if (IsEmoji(sprite)) drawn.insert(sprite->id);
        },
        true);
    // The level banner picks its arrows as each level starts.
    for (int mode = 0; mode <= static_cast<int>(MoveMode::InToOut); ++mode)
        for (const std::string& arrow : LevelBanner::ArrowSprites(static_cast<MoveMode>(mode)))
            if (!arrow.empty()) drawn.insert(arrow);

    ASSERT_GT(drawn.size(), 10u) << "the walk found the scene's pictures";
    for (const std::string& id : drawn) EXPECT_TRUE(atlas.count(id)) << id << " is drawn but not in the icon list";
    // The shop's counters, which once named their emoji by bare code points that no build step saw.
    for (Icon icon : {Icon::Gold, Icon::Hint, Icon::Shuffle, Icon::Music, Icon::SoundEffects})
        EXPECT_TRUE(drawn.count(IconSprite(icon))) << IconSprite(icon) << " is listed but the scene does not draw it";
}

}  // namespace
