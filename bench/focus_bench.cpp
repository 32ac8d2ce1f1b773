// The keyboard focus on the game page of the shipped scene, mid-level: what finding the page's controls
// costs (done at a key press, and by the browser's accessible layer a few times a second) with one walk
// of the scene for every control's hit, beside the plain way of one raycast walk per control; and a whole
// frame with the focus ring shown beside one where no key was ever pressed (the ring costs nothing then).
#include <benchmark/benchmark.h>

#include <vector>

#include "app/scene/game_scene.h"
#include "app/scene/tile_pictures.h"
#include "engine/focus_navigator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/widgets/button.h"
#include "engine/world.h"
#include "progress/catalogue_loader.h"
#include "ui/event_dispatcher.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// A world on the game page of the first level.
struct GamePage {
    engine::World world{engine::WorldBackends{}};
    GamePage() {
        engine::Log::SetEchoLevel(engine::LogLevel::Error);
        engine::Random::Seed(7);
        EventDispatcher::ClearAllListener();
        scene::SceneSetup setup;
        setup.catalogue = CatalogueLoader::Load(PAWLINKO_SOURCE_DIR "/data/missions.json").missions;
        setup.tilePictures = scene::LoadTilePictures(PAWLINKO_SOURCE_DIR "/data/tile_pictures.json").sprites;
        scene::BuildGameScene(setup);
        world.Frame(kStep);
        const engine::Vec2 play = world.scene().Find("PlayButton")->CanvasRect().center();
        world.QueuePointer({engine::RawPointerEvent::Type::Down, 0, play});
        world.QueuePointer({engine::RawPointerEvent::Type::Up, 0, play});
        for (int i = 0; i < 60; ++i) world.Frame(kStep);
    }
};

void BM_ControlsInOneWalk(benchmark::State& state) {
    GamePage page;
    for (auto _ : state) benchmark::DoNotOptimize(page.world.focus().AllTappable().size());
}
BENCHMARK(BM_ControlsInOneWalk);

// The plain way: every control's own raycast, each a walk of the whole scene.
void BM_ControlsRaycastEach(benchmark::State& state) {
    GamePage page;
    for (auto _ : state) {
        size_t reached = 0;
        page.world.scene().Walk([&](engine::GameObject& go) {
            if (!go.GetComponent<engine::Button>()) return;
            engine::GameObject* hit = page.world.Raycast(go.CanvasRect().center());
            for (; hit && hit != &go; hit = hit->parent()) {
            }
            reached += hit == &go;
        });
        benchmark::DoNotOptimize(reached);
    }
}
BENCHMARK(BM_ControlsRaycastEach);

void BM_FrameNoKeyPressed(benchmark::State& state) {
    GamePage page;
    for (auto _ : state) page.world.Frame(kStep);
}
BENCHMARK(BM_FrameNoKeyPressed);

void BM_FrameRingShown(benchmark::State& state) {
    GamePage page;
    page.world.QueueKeyDown(engine::Key::Tab);
    page.world.QueueKeyDown(engine::Key::Tab);
    page.world.Frame(kStep);
    for (auto _ : state) page.world.Frame(kStep);
    if (!page.world.focus().ringShown()) state.SkipWithError("the ring is not shown");
}
BENCHMARK(BM_FrameRingShown);

}  // namespace

BENCHMARK_MAIN();
