// A headless scene with a board controller, the tile template in the pool and plain tile pictures, plus
// a way to lay out a board by hand from text rows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/cell_prefab.h"
#include "board/game_controller.h"
#include "engine/assets.h"
#include "engine/game_object.h"
#include "play/game_mgr.h"
#include "progress/level.h"
#include "support/headless_world.h"
#include "ui/content_mgr.h"

namespace board_testing {

class BoardScene {
public:
    explicit BoardScene(int types = 8, unsigned seed = 12345, engine::Vec2 rect = {600, 900}) : w(seed) {
        cellPrefab = MakeCellPrefab();
        auto* poolObject = engine::GameObject::Create("ContentMgr");
        pool = poolObject->AddComponent<ContentMgr>();
        pool->contents.push_back({"Cell", cellPrefab});

        auto* boardObject = engine::GameObject::Create("Board");
        grid = engine::GameObject::Create("Grid", boardObject);
        auto* rectObject = engine::GameObject::Create("Rect", boardObject);
        rectObject->transform.sizeDelta = rect;
        auto* lineObject = engine::GameObject::Create("Line", grid);
        lineObject->AddComponent<engine::Polyline>();
        controller = boardObject->AddComponent<GameController>();
        controller->gridParent = grid;
        controller->rectGrid = rectObject;
        controller->line = lineObject->AddComponent<LineConnect>();
        controller->line->line = lineObject->GetComponent<engine::Polyline>();
        for (int t = 0; t < types; ++t)
            controller->sprites.push_back(engine::Sprite::Make("tile:" + std::to_string(t)));

        gameMgr = engine::GameObject::Create("GameMgr")->AddComponent<GameMgr>();
        gameMgr->isPlay = true;
        gameMgr->timePlay = gameMgr->timeCurrent = 1.0e6f;  // a level that does not run out during a test
    }

    void Init(int innerWidth, int innerHeight, MoveMode mode = MoveMode::Idle) {
        Level level;
        level.width = innerWidth;
        level.height = innerHeight;
        level.moveMode = mode;
        controller->InitMap(gameMgr, level, mode);
    }

    // Lays out a board from rows given top row first: a digit or letter is a tile type (0-9, then a-z
    // for 10-35), '.' an empty cell. The border ring is added around it. The tile list is sorted.
    void Layout(const std::vector<std::string>& rows) {
        const int innerHeight = static_cast<int>(rows.size());
        const int innerWidth = innerHeight ? static_cast<int>(rows[0].size()) : 0;
        LayoutTypes(innerWidth, innerHeight, [&](int c, int r) {
            const char ch = rows[static_cast<size_t>(innerHeight - r)][static_cast<size_t>(c - 1)];
            if (ch == '.') return -1;
            return ch <= '9' ? ch - '0' : 10 + (ch - 'a');
        });
    }

    // Lays out a board whose cell (column, row) of the inner board holds typeAt(column, row), -1 empty.
    void LayoutTypes(int innerWidth, int innerHeight, const std::function<int(int, int)>& typeAt) {
        controller->Reset();
        controller->width = innerWidth + 2;
        controller->height = innerHeight + 2;
        controller->cellWidth = 80;
        controller->cellHeight = 100;
        controller->cellDatas.assign(static_cast<size_t>(controller->width),
                                     std::vector<CellData>(static_cast<size_t>(controller->height)));
        for (int c = 0; c < controller->width; ++c)
            for (int r = 0; r < controller->height; ++r) {
                engine::Vec2 p = controller->GetPos(c, r);
                controller->cellDatas[static_cast<size_t>(c)][static_cast<size_t>(r)] = CellData(c, r, -1, p);
            }
        for (int r = 1; r <= innerHeight; ++r)
            for (int c = 1; c <= innerWidth; ++c)
                if (const int type = typeAt(c, r); type >= 0) Place(type, c, r);
        controller->SortList();
    }

    CellItem* Place(int type, int c, int r) {
        CellItem* tile = controller->CreateItem(type, c, r);
        controller->cellItems.push_back(tile);
        controller->cellDatas[static_cast<size_t>(c)][static_cast<size_t>(r)].cellType = type;
        return tile;
    }

    CellItem* At(int c, int r) const {
        for (auto& ref : controller->cellItems)
            if (ref && ref->posX == c && ref->posY == r) return ref.get();
        return nullptr;
    }

    testing_support::HeadlessWorld w;
    std::shared_ptr<engine::Prefab> cellPrefab;
    ContentMgr* pool = nullptr;
    engine::GameObject* grid = nullptr;
    GameController* controller = nullptr;
    GameMgr* gameMgr = nullptr;
};

// A bend point as (column, row).
struct Point {
    int x, y;
    friend bool operator==(Point a, Point b) = default;
};

inline std::vector<Point> Points(const std::vector<CellData>& path) {
    std::vector<Point> out;
    for (const CellData& c : path) out.push_back({c.posX, c.posY});
    return out;
}

// How many tiles of each type the board holds.
inline std::map<int, int> TypeCounts(const GameController& gc) {
    std::map<int, int> counts;
    for (auto& tile : gc.cellItems) ++counts[tile->cellType];
    return counts;
}

}  // namespace board_testing
