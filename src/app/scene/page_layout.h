// The page table: every page of the game, the panels it shows and leaves alone, and what it asks of the
// rest of the game (banner, music, time scale). Each page's panels are built in a file of their own.
#pragma once

#include <vector>

#include "app/scene/board_layout.h"
#include "engine/assets.h"

namespace scene {

// Names of the pages this scene lays out, as the code requests them.
namespace pages {
constexpr const char* kStart = "StartPage";
constexpr const char* kLevel = "LevelPage";
constexpr const char* kGame = "GamePage";
constexpr const char* kPause = "PausePage";
constexpr const char* kCompleted = "LevelCompleted";
constexpr const char* kFailed = "LevelFailed";
constexpr const char* kWin = "WinPage";
constexpr const char* kGameOver = "GameOverPage";
constexpr const char* kMission = "MissionPage";
constexpr const char* kShop = "ShopPage";
}  // namespace pages

void BuildPages(const BoardObjects& board, const std::vector<engine::SpriteRef>& tilePictures);

}  // namespace scene
