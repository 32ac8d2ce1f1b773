// The boards the benchmarks run on, in a given size (the largest shipped board, 8 x 9 tiles, and the
// largest a catalogue may hold, 20 x 16): full, half cleared by real removals, nearly empty, and dead,
// each built the same way on every run.
#pragma once

#include <memory>
#include <string>

#include "board/game_controller.h"
#include "engine/prefab.h"
#include "engine/world.h"

enum class BenchBoard { Full, Half, NearlyEmpty, Dead };

class BenchScene {
public:
    static constexpr int kTypes = 40;  // tile pictures of the shipped game (data/tile_pictures.json)

    BenchScene();
    // The size of the boards the next Build deals.
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    ~BenchScene();

    // Builds the board of that kind into the controller, deterministically.
    void Build(BenchBoard kind);
    GameController& controller() { return *controller_; }
    int width() const { return width_; }
    int height() const { return height_; }

    static const char* Name(BenchBoard kind);

private:
    void Generate();
    void RemovePairsUntil(size_t tilesLeft);
    void Settle();
    void LayoutDead();

    int width_ = 8;
    int height_ = 9;
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<engine::Prefab> cellPrefab_;
    GameController* controller_ = nullptr;
};
