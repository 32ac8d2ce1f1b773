// Where ads go in the layout: the height of the banner strip along the bottom of the canvas, which the
// pages that ask for the banner leave free.
#pragma once

namespace scene {

// Layout units the banner takes at the bottom of the 1920-unit canvas (a phone's smart banner is about
// 50 of its 640 points).
constexpr float kBannerHeight = 140.0f;

}  // namespace scene
