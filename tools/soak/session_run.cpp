/*
 * Steps the game scene frame by frame with the demo bot playing, and counts objects whenever the
 * bot's total of won and lost levels changes. The count taken a quarter of the way through becomes
 * the baseline, and a higher count later is recorded as a violation. Running out of frames before
 * the requested levels have ended is a violation too.
 */
#include "session_run.h"

#include "app/demo_bot.h"
#include "app/scene/game_scene.h"
#include "board/cell_item.h"
#include "engine/game_object.h"
#include "support/headless_world.h"
#include "ui/event_dispatcher.h"

namespace soak {
namespace {

constexpr int kFramesPerLevel = 60 * 600;  // ten minutes a level: the bot is stuck long before

// Every object in the scene except the tiles and what they hold.
int ObjectsBesideTiles(engine::World& world) {
    int tiles = 0;
    int all = 0;
    world.scene().Walk(
        [&](engine::GameObject& object) {
            ++all;
            // A tile takes its direct children with it; anything nested deeper still counts as
            // another object.
            if (object.GetComponent<CellItem>()) tiles += 1 + static_cast<int>(object.children().size());
        },
        true);
    return all - tiles;
}

}  // namespace

SessionResult PlaySession(const SoakData& data, int levels, unsigned seed) {
    SessionResult result;
    testing_support::HeadlessWorld world(seed);
    EventDispatcher::ClearAllListener();
    scene::SceneSetup setup;
    setup.catalogue = data.catalogue;
    setup.tilePictures = data.tilePictures;
    scene::BuildGameScene(setup);
    auto* bot = engine::GameObject::Create("DemoBot")->AddComponent<DemoBot>();
    bot->report = [](const std::string&) {};
    // With 20 levels the baseline comes after level 5; with 3 the division gives 0 and is raised
    // to 1.
    const int settleAt = std::max(1, levels / 4);
    // The frame limit is pooled, so a slow level can use frames that quick ones left over.
    for (int frame = 0; result.levels < levels && frame < levels * kFramesPerLevel; ++frame) {
        world.Step(1);
        const int ended = bot->levelsWon() + bot->levelsLost();
        if (ended == result.levels) continue;
        result.levels = ended;
        result.lastObjects = ObjectsBesideTiles(world.world());
        if (ended == settleAt) result.settledObjects = result.lastObjects;
        // Comparing with the baseline and not the previous level also catches slow growth.
        if (ended > settleAt && result.lastObjects > result.settledObjects)
            result.violations.push_back("after level " + std::to_string(ended) + " the scene holds " +
                                        std::to_string(result.lastObjects) + " objects besides the tiles, " +
                                        std::to_string(result.settledObjects) + " after level " +
                                        std::to_string(settleAt));
    }
    if (result.levels < levels)
        result.violations.push_back("the session ended " + std::to_string(result.levels) + " of " +
                                    std::to_string(levels) + " levels");
    return result;
}

}  // namespace soak
