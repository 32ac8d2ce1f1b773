// The boards the benchmarks run on: the largest board designers may enter (20 x 16 tiles), full, half
// cleared by real removals, nearly empty, and dead, each built the same way on every run.
#pragma once

#include <memory>
#include <string>

#include "board/game_controller.h"
#include "engine/prefab.h"
#include "engine/world.h"

enum class BenchBoard { Full, Half, NearlyEmpty, Dead };

class BenchScene {
public:
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 16;
    static constexpr int kTypes = 40;      // tile pictures of the shipped game (data/tile_pictures.json)

    BenchScene();
    ~BenchScene();

    // Builds the board of that kind into the controller, deterministically.
    void Build(BenchBoard kind);
    GameController& controller() { return *controller_; }

    static const char* Name(BenchBoard kind);

private:
    void Generate();
    void RemovePairsUntil(size_t tilesLeft);
    void Settle();
    void LayoutDead();

    std::unique_ptr<engine::World> world_;
    std::shared_ptr<engine::Prefab> cellPrefab_;
    GameController* controller_ = nullptr;
};
