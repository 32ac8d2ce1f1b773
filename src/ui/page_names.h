// The names of the game's pages, as the code shows and compares them: one set for the whole game.
#pragma once

namespace pages {

inline constexpr const char* kStart = "StartPage";
inline constexpr const char* kMission = "MissionPage";
inline constexpr const char* kLevel = "LevelPage";
inline constexpr const char* kGame = "GamePage";
inline constexpr const char* kPause = "PausePage";
inline constexpr const char* kShop = "ShopPage";
inline constexpr const char* kCompleted = "LevelCompleted";
inline constexpr const char* kFailed = "LevelFailed";
inline constexpr const char* kWin = "WinPage";
inline constexpr const char* kGameOver = "GameOverPage";

}  // namespace pages
