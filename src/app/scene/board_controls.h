// The hint and shuffle controls of the game page, under the board, each with a badge showing how many
// the player holds. The badges' texts are handed to the in-game display, which keeps them up to date.
#pragma once

#include "app/scene/ad_layout.h"
#include "engine/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"

namespace scene {

// Layout units: the controls sit in a row just above the banner strip, and the board ends above them.
constexpr float kBoardControlsHeight = 124.0f;
constexpr float kBoardControlsY = -960.0f + kBannerHeight + 10.0f + kBoardControlsHeight * 0.5f;
constexpr float kBoardControlsTop = kBoardControlsY + kBoardControlsHeight * 0.5f;

struct BoardControls {
    engine::Button* hintButton = nullptr;
    engine::Button* shuffleButton = nullptr;
    engine::Text* hintText = nullptr;  // hints held
    engine::Text* swapText = nullptr;  // swaps held
};

// Builds both controls under parent (a full-canvas panel of the game page).
BoardControls BuildBoardControls(engine::GameObject* parent);

}  // namespace scene
