// Builds the benchmark boards in a world without backends, with the real pool and tile template.
#include "bench_board.h"

#include "board/cell_prefab.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "ui/content_mgr.h"

BenchScene::BenchScene() {
    world_ = std::make_unique<engine::World>(engine::WorldBackends{});
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    cellPrefab_ = MakeCellPrefab();
    auto* pool = engine::GameObject::Create("ContentMgr")->AddComponent<ContentMgr>();
    pool->contents.push_back({"Cell", cellPrefab_});
    auto* boardObject = engine::GameObject::Create("Board");
    auto* rect = engine::GameObject::Create("Rect", boardObject);
    rect->transform.sizeDelta = {1000, 1400};
    controller_ = boardObject->AddComponent<GameController>();
    controller_->gridParent = engine::GameObject::Create("Grid", boardObject);
    controller_->rectGrid = rect;
    for (int t = 0; t < kTypes; ++t) controller_->sprites.push_back(engine::Sprite::Make("tile:" + std::to_string(t)));
}

BenchScene::~BenchScene() = default;

const char* BenchScene::Name(BenchBoard kind) {
    switch (kind) {
        case BenchBoard::Full: return "full";
        case BenchBoard::Half: return "half";
        case BenchBoard::NearlyEmpty: return "nearly_empty";
        case BenchBoard::Dead: return "dead";
    }
    return "?";
}

void BenchScene::Generate() {
    engine::Random::Seed(4242);
    Level level;
    level.width = width_;
    level.height = height_;
    controller_->InitMap(nullptr, level, MoveMode::Idle);
}

void BenchScene::RemovePairsUntil(size_t tilesLeft) {
    // Real removals, as a player would make them: the first connected pair in scan order each time,
    // with a free shuffle when the board runs dry.
    GameController& gc = *controller_;
    while (gc.cellItems.size() > tilesLeft) {
        bool removed = false;
        for (size_t i = 0; i + 1 < gc.cellItems.size() && !removed; ++i)
            for (size_t j = i + 1; j < gc.cellItems.size() && !removed; ++j)
                if (auto path = gc.CheckPath(gc.cellItems[i].get(), gc.cellItems[j].get())) {
                    gc.OnPair(std::move(*path), gc.cellItems[i].get(), gc.cellItems[j].get());
                    removed = true;
                }
        if (!removed) gc.OnSwap(true);
    }
    // The board is measured as the player meets it: with a pair to take, the removed tiles back in
    // the pool and the map rebuilt. Without these frames every build would leave its removed tiles
    // under the grid, and later builds (GenMap's above all) would pay for an ever longer child list.
    if (!gc.CheckAnswer()) gc.OnSwap(true);
    Settle();
}

void BenchScene::Settle() {
    constexpr int kFrames = 60;  // one second of game time: longer than every delay of a removal
    for (int f = 0; f < kFrames; ++f) world_->Frame(1.0 / 60.0);
}

namespace {
// A full board with no removable pair, dealt from 20 of the pictures: along a row the
// type steps by 1 and along a column by 3 (modulo 20; 3 is prime to 20, so no column repeats a type), so
// no neighbours match and no side of the ring holds a type twice.
int DeadBoardType(int c, int r) { return (c + 3 * r) % 20; }
}  // namespace

void BenchScene::LayoutDead() {
    GameController& gc = *controller_;
    for (const engine::Ref<CellItem>& ref : gc.cellItems) {
        CellItem* tile = ref.get();
        if (!tile) continue;
        tile->cellType = DeadBoardType(tile->posX, tile->posY);
        gc.cellDatas[static_cast<size_t>(tile->posX)][static_cast<size_t>(tile->posY)].cellType = tile->cellType;
    }
}

void BenchScene::Build(BenchBoard kind) {
    Generate();
    switch (kind) {
        case BenchBoard::Full: break;
        case BenchBoard::Half: RemovePairsUntil(static_cast<size_t>(width_ * height_ / 2)); break;
        case BenchBoard::NearlyEmpty: RemovePairsUntil(6); break;
        case BenchBoard::Dead: LayoutDead(); break;
    }
}
