// The look of the house ads: the full-screen cards and the bottom strip, built from scene objects and
// widgets only, for the handful of the maker's other games they advertise.
#pragma once

#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

namespace desktop::house_art {

struct HouseGame {
    const char* title;
    const char* tagline;
    const char* pitch;     // the banner's short line
    engine::Color dark;    // the card's backdrop
    engine::Color main;    // the artwork's panel and the strip
    engine::Color accent;  // badges and the call to action
    engine::Color light;
};

int GameCount();
const HouseGame& GameAt(int index);  // any index, taken round the list

struct CardParts {
    engine::GameObject* root = nullptr;
    engine::Text* status = nullptr;     // "Reward in 5", or empty on an interstitial
    engine::Image* progress = nullptr;  // the rewarded video's time bar, or none
    engine::Button* close = nullptr;
    engine::Text* closeLabel = nullptr;  // the count before the close control opens, then "X"
};

// A full-screen card as a root object; its backdrop takes every tap, so nothing behind it reacts.
CardParts BuildCard(const HouseGame& game, bool rewarded, const std::string& cardName, const std::string& closeName,
                    std::function<void()> onClose);
// The strip along the bottom of the canvas, as a root object.
engine::GameObject* BuildBannerStrip(const HouseGame& game, float height, const std::string& name);

}  // namespace desktop::house_art
