// The board's model and its construction: InitMap, Reset, GenMap, CreateItem, SortList, GetPos.
#include "board/game_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/engine_draw.h"
#include "board/rules/new_board.h"
#include "board/rules/type_deck.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/widgets/text.h"
#include "ui/content_mgr.h"
#include "ui/page_names.h"
#include "ui/ui_manager.h"

namespace {
// Tiles are 0.825 as wide as they are tall.
constexpr float kTileAspect = 0.825f;
// Neighbouring centres are 0.95 of a tile apart, so tiles overlap by 5 %.
constexpr float kTileSpacing = 0.95f;
}  // namespace

void GameController::InitMap(GameMgr* _gameMgr, const Level& levelData, MoveMode _moveMode) {
    Reset();
    width = levelData.width + 2;
    height = levelData.height + 2;
    moveMode = _moveMode;
    gameMgr = _gameMgr;
    GenMap();
    SortList();
    if (!CheckAnswer()) OnSwap(true);
}

void GameController::Reset() {
    ++boardSerial_;  // answers to offers made for the old board are void
    levelLost_ = false;
    firstSelected = nullptr;
    totalScore = 0;
    if (LineConnect* drawer = line.get()) drawer->Hide();
    ClearFloatingTexts();  // nothing of the old board's scores floats over the new one
    DropPendingShifts();   // a shift of the old board must not move the new board's tiles
    ContentMgr* pool = ContentMgr::Instance();
    for (const engine::Ref<CellItem>& item : cellItems) {
        CellItem* tile = item.get();
        if (tile && tile->gameObject()->activeSelf()) pool->Despaw(tile->gameObject(), 0.0f);
    }
    cellItems.clear();
}

void GameController::GoHome() {
    Reset();
    UIManager::Instance()->ShowPage(pages::kLevel);
}

void GameController::GenMap() {
    comboCount = 0;
    if ((width * height) % 2 != 0) {
        engine::Log::Error("Error");
        return;
    }
    const int W = width - 2;
    const int H = height - 2;
    if (W < 0 || H < 0) {
        // A level record with a negative size: nothing sensible can be built, and nothing is.
        engine::Log::Error("GenMap: the board size " + std::to_string(W) + " x " + std::to_string(H) +
                           " is not a board");
        return;
    }

    // Tile size: as large as the rectangle allows, 0.825 as wide as tall, whole numbers.
    if (W > 0 && H > 0) {
        const engine::GameObject* area = rectGrid.get();
        const engine::Rect R = area ? area->transform.rect() : engine::Rect{};
        const float h = std::trunc(R.height / static_cast<float>(H));
        const float w = std::trunc(R.width / static_cast<float>(W));
        if (h * kTileAspect < w) {
            cellHeight = h;
            cellWidth = std::trunc(h * kTileAspect);
        } else {
            cellWidth = w;
            cellHeight = std::trunc(w / kTileAspect);
        }
    }

    const int n = W * H;
    const std::vector<int> deck = rules::TypeDeck::Deal(n, static_cast<int>(sprites.size()), EngineDraw());

    cellDatas.assign(static_cast<size_t>(width), std::vector<CellData>(static_cast<size_t>(height)));
    for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) {
            const engine::Vec2 centre = GetPos(c, r);
            cellDatas[static_cast<size_t>(c)][static_cast<size_t>(r)] = CellData(
                c, r, -1, engine::Vec3(centre.x, centre.y, 0.0f));
        }
    }
    if (n >= 2 && deck.empty()) {
        engine::Log::Error("GenMap: no tile pictures in sprites, the board stays empty");
        return;
    }

    for (const rules::Tile& placed : rules::PlaceDeck(W, H, deck)) {
        CellItem* tile = CreateItem(placed.cellType, placed.posX, placed.posY);
        if (!tile) {
            // Without a tile template no board can be shown; leave it empty rather than half dealt.
            engine::Log::Error("GenMap: the pool gave no \"Cell\" tile, the board stays empty");
            Reset();
            for (auto& column : cellDatas)
                for (CellData& cell : column) cell.cellType = -1;
            return;
        }
        cellItems.push_back(tile);
        cellDatas[static_cast<size_t>(placed.posX)][static_cast<size_t>(placed.posY)].cellType = placed.cellType;
    }
    if (!CheckAnswer()) OnSwap(true);
}

CellItem* GameController::CreateItem(int type, int i, int j) {
    engine::GameObject* go = ContentMgr::Instance()->GetItem("Cell");
    if (!go) return nullptr;
    CellItem* tile = go->GetComponent<CellItem>();
    if (!tile) {
        ContentMgr::Instance()->Despaw(go, 0.0f);
        return nullptr;
    }
    go->SetParent(gridParent.get());
    go->transform.sizeDelta = {cellWidth, cellHeight};
    go->transform.localScale = engine::Vec3(1, 1, 1);
    go->name = std::to_string(i) + std::to_string(j);
    engine::SpriteRef sprite = type >= 0 && static_cast<size_t>(type) < sprites.size()
                                   ? sprites[static_cast<size_t>(type)]
                                   : nullptr;
    tile->Init(this, i, j, type, std::move(sprite));
    return tile;
}

void GameController::SortList() {
    std::vector<engine::Ref<CellItem>> sorted = cellItems;
    std::stable_sort(sorted.begin(), sorted.end(), [](const engine::Ref<CellItem>& a, const engine::Ref<CellItem>& b) {
        const CellItem* x = a.get();
        const CellItem* y = b.get();
        if (!x || !y) return x && !y;  // a vanished tile sorts last
        return rules::ReadsBefore(TileOf(x), TileOf(y));
    });
    cellItems = std::move(sorted);
    for (size_t index = 0; index < cellItems.size(); ++index)
        if (CellItem* tile = cellItems[index].get()) tile->gameObject()->SetSiblingIndex(static_cast<int>(index));
}

engine::Vec2 GameController::GetPos(int posX, int posY) const {
    const float x = cellWidth * (static_cast<float>(posX) - static_cast<float>(width - 2) * 0.5f - 0.5f) * kTileSpacing;
    const float y = cellHeight * (static_cast<float>(posY) - static_cast<float>(height - 2) * 0.5f - 0.5f) *
                    kTileSpacing;
    return {x, y};
}

engine::Routine GameController::fadeInAndOut(engine::GameObject* objectToFade, bool fadeIn, float duration) {
    float elapsed = 0.0f;
    const float from = fadeIn ? 0.0f : 1.0f;
    const float to = fadeIn ? 1.0f : 0.0f;
    if (!objectToFade) co_return;
    // The engine's graphics are images and texts; an object with both fades its image.
    engine::Graphic* found = objectToFade->GetComponent<engine::Image>();
    if (!found) found = objectToFade->GetComponent<engine::Text>();
    if (!found) co_return;
    const engine::Color colour = found->color;
    engine::Ref<engine::Graphic> graphic = found;  // the object may be destroyed while it fades
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        const float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
        engine::Graphic* live = graphic.get();
        if (!live) co_return;
        live->color = engine::Color{colour.r, colour.g, colour.b, engine::Lerp(from, to, t)};
        co_await engine::NextFrame();
    }
}
