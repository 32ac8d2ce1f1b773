// The pages and panels: the start screen, the mission, level and shop pages, the game page (the bar
// above the board and the board), the pause card and the result cards, and the page records that say
// which panels each page shows.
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
