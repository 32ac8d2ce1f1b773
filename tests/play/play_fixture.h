// A small game scene for play tests: pages, the pool with the tile template, the board with its
// templates and line, the play controller and a one-mission catalogue, plus a helper that lays out a
// board by hand so each case starts from the tiles it needs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "board/cell_prefab.h"
#include "board/game_controller.h"
#include "board/line_connect.h"
#include "engine/prefab.h"
#include "engine/widgets/particle_effect.h"
#include "engine/widgets/polyline.h"
#include "engine/widgets/text.h"
#include "play/game_mgr.h"
#include "play/level_complete_panel.h"
#include "play/level_failed_panel.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"
#include "ui/content_mgr.h"
#include "ui/event_dispatcher.h"
#include "ui/panel_setup.h"
#include "ui/ui_manager.h"

namespace play_test {

inline const std::vector<std::string> kPageNames = {"LevelPage",      "GamePage",    "PausePage", "ShopPage",
                                                    "LevelCompleted", "LevelFailed", "WinPage",   "GameOverPage"};

class PlayFixture : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    UIManager* ui = nullptr;
    GameController* board = nullptr;
    GameMgr* mgr = nullptr;
    MissionManager* missions = nullptr;
    engine::Polyline* polyline = nullptr;
    engine::GameObject* grid = nullptr;
    LevelCompletePanel* complete = nullptr;  // the result cards, on the panels of their pages
    LevelFailedPanel* failed = nullptr;

    void SetUp() override {

        engine::GameObject* uiRoot = engine::GameObject::Create("UI");
        ui = uiRoot->AddComponent<UIManager>();
        for (const std::string& name : kPageNames) {
            engine::GameObject* panelObject = engine::GameObject::Create(name + "Panel", uiRoot);
            UIPanel* panel = panel_setup::AttachPanel(panelObject, false);
            ui->pages.push_back(panel_setup::MakePage(name, {panel}));
            if (name == "LevelCompleted") complete = MakeCompletePanel(panelObject);
            if (name == "LevelFailed") failed = MakeFailedPanel(panelObject);
        }
        ui->pages[0].default_page = true;

        engine::GameObject* pool = engine::GameObject::Create("Pool");
        pool->AddComponent<ContentMgr>()->contents.push_back({"Cell", MakeCellPrefab()});

        engine::GameObject* boardObject = engine::GameObject::Create("Board");
        board = boardObject->AddComponent<GameController>();
        grid = engine::GameObject::Create("Grid", boardObject);
        board->gridParent = grid;
        engine::GameObject* rect = engine::GameObject::Create("Rect", boardObject);
        rect->transform.sizeDelta = {900.0f, 1200.0f};
        board->rectGrid = rect;
        board->sprites.resize(kTypes);
        board->comboxText = TextPrefab();
        board->destroyParticle = BurstPrefab("Destroy");
        board->comboParticle = BurstPrefab("Combo");
        engine::GameObject* lineObject = engine::GameObject::Create("Line", grid);
        auto* drawer = lineObject->AddComponent<LineConnect>();
        engine::GameObject* lineWidget = engine::GameObject::Create("Polyline", lineObject);
        polyline = lineWidget->AddComponent<engine::Polyline>();
        drawer->line = polyline;
        board->line = drawer;

        engine::GameObject* gameObject = engine::GameObject::Create("Game");
        mgr = gameObject->AddComponent<GameMgr>();
        mgr->gameController = board;

        missions = engine::GameObject::Create("Missions")->AddComponent<MissionManager>();
        AudioManager::Instance()->sounds = SoundTable();
        w.Step(1);  // Start: the default page comes up
    }

    static constexpr int kTypes = 12;

    static LevelCompletePanel* MakeCompletePanel(engine::GameObject* object) {
        auto* panel = object->AddComponent<LevelCompletePanel>();
        panel->levelText = Label("Level", object);
        panel->scoreText = Label("Score", object);
        panel->bonusGold = Label("Bonus", object);
        panel->star1 = engine::GameObject::Create("Star1", object);
        panel->star2 = engine::GameObject::Create("Star2", object);
        panel->star3 = engine::GameObject::Create("Star3", object);
        panel->starEffect = BurstPrefab("StarBurst");
        return panel;
    }
    static LevelFailedPanel* MakeFailedPanel(engine::GameObject* object) {
        auto* panel = object->AddComponent<LevelFailedPanel>();
        panel->levelText = Label("Level", object);
        panel->scoreText = Label("Score", object);
        panel->titleText = Label("Title", object);
        return panel;
    }
    static engine::Text* Label(const std::string& name, engine::GameObject* parent) {
        return engine::GameObject::Create(name, parent)->AddComponent<engine::Text>();
    }

    // Each sound's clips are named after it ("combo" has combo0 to combo6), so the recording names them.
    static std::vector<Sound> SoundTable() {
        std::vector<Sound> table;
        for (const char* name : {"true", "false", "change", "completed", "failed", "timeout"})
            table.push_back({name, {Clip(name)}});
        Sound combo{"combo", {}};
        for (int i = 0; i < 7; ++i) combo.clips.push_back(Clip("combo" + std::to_string(i)));
        table.push_back(combo);
        return table;
    }
    static engine::AudioClipRef Clip(const std::string& name) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name;
        clip->samples.assign(100, 0.0f);
        return clip;
    }

    static std::shared_ptr<engine::Prefab> TextPrefab() {
        auto prefab = std::make_shared<engine::Prefab>();
        prefab->name = "ComboText";
        prefab->build = [](engine::GameObject& root) { root.AddComponent<engine::Text>(); };
        return prefab;
    }
    static std::shared_ptr<engine::Prefab> BurstPrefab(const std::string& name) {
        auto prefab = std::make_shared<engine::Prefab>();
        prefab->name = name;
        prefab->build = [](engine::GameObject& root) { root.AddComponent<engine::ParticleEffect>(); };
        return prefab;
    }

    // One mission whose levels are the given sizes, each in all seven modes (level id = 7 x size + mode).
    void Catalogue(const std::vector<std::pair<int, int>>& sizes) {
        Mission origin;
        for (auto [width, height] : sizes) {
            Level level;
            level.width = width;
            level.height = height;
            origin.levels.push_back(level);
        }
        missions->SetCatalogue({origin});
    }

    // Starts the level of that inner size and mode, then lays the tiles out by rows, top row first:
    // '.' is an empty cell, a letter a tile type ('A' is type 0).
    void StartLevel(const std::vector<std::string>& rows, MoveMode mode) {
        const int height = static_cast<int>(rows.size());
        const int width = static_cast<int>(rows.front().size());
        Catalogue({{width, height}});
        missions->MissionCurrentID = 0;
        missions->LevelCurrentID = static_cast<int>(mode);
        mgr->PlayGameFromLevel();
        Arrange(rows);
        w.Step(1);  // the previous board's tiles go back to the pool
    }

    void Arrange(const std::vector<std::string>& rows) {
        const int height = static_cast<int>(rows.size());
        std::vector<engine::Ref<CellItem>> kept;
        for (const auto& ref : board->cellItems) {
            CellItem* tile = ref.get();
            const char c = rows[static_cast<size_t>(height - tile->posY)][static_cast<size_t>(tile->posX - 1)];
            if (c == '.') {
                ContentMgr::Instance()->Despaw(tile->gameObject(), 0.0f);
                continue;
            }
            tile->cellType = c - 'A';
            kept.push_back(ref);
        }
        board->cellItems = kept;
        for (auto& column : board->cellDatas)
            for (CellData& cell : column) cell.cellType = -1;
        for (const auto& ref : board->cellItems) board->cellDatas[ref->posX][ref->posY].cellType = ref->cellType;
        board->SortList();
    }

    CellItem* TileAt(int x, int y) const {
        for (const auto& ref : board->cellItems)
            if (ref->posX == x && ref->posY == y) return ref.get();
        return nullptr;
    }

    // The board's rows as text, top row first, in the layout's letters.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int y = board->height - 2; y >= 1; --y) {
            std::string row(static_cast<size_t>(board->width - 2), '.');
            for (const auto& ref : board->cellItems)
                if (ref->posY == y && ref->posX >= 1 && ref->posX <= board->width - 2)
                    row[static_cast<size_t>(ref->posX - 1)] = static_cast<char>('A' + ref->cellType);
            rows.push_back(row);
        }
        return rows;
    }

    // No two live tiles share a cell.
    bool NoOverlap() const {
        for (size_t i = 0; i < board->cellItems.size(); ++i)
            for (size_t j = i + 1; j < board->cellItems.size(); ++j)
                if (board->cellItems[i]->posX == board->cellItems[j]->posX &&
                    board->cellItems[i]->posY == board->cellItems[j]->posY)
                    return false;
        return true;
    }

    void TapTile(int x, int y) {
        CellItem* tile = TileAt(x, y);
        ASSERT_NE(tile, nullptr) << "no tile at " << x << "," << y;
        w.Tap(tile->gameObject());
    }

    // A tap queued for the next frame, so that several land in one frame, as in one slow frame.
    void QueueTap(int x, int y) {
        QueuePointer(engine::RawPointerEvent::Type::Down, 0, x, y);
        QueuePointer(engine::RawPointerEvent::Type::Up, 0, x, y);
    }

    // One finger's press or release over the tile at (x, y), queued for the next frame.
    void QueuePointer(engine::RawPointerEvent::Type type, int finger, int x, int y) {
        CellItem* tile = TileAt(x, y);
        ASSERT_NE(tile, nullptr) << "no tile at " << x << "," << y;
        w.world().QueuePointer({type, finger, tile->gameObject()->CanvasRect().center()});
    }

    int Fired(const std::string& clip) {
        int n = 0;
        for (const std::string& name : w.audio().OneShots())
            if (name == clip) ++n;
        return n;
    }
};

}  // namespace play_test
