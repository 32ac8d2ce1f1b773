// Where ads go in the layout: the height of the banner strip along the bottom of the canvas, which the
// board leaves free, and the pages that ask for the banner.
#pragma once

class UIManager;

namespace scene {

// Layout units the banner takes at the bottom of the 1920-unit canvas (a phone's smart banner is about
// 50 of its 640 points).
constexpr float kBannerHeight = 140.0f;

// Marks the pages that carry the banner: the start and level pages and the game page.
void AskForBanner(UIManager& pages);

}  // namespace scene
