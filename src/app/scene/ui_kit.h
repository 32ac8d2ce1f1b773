// Small builders for the scene's layout: panels, labels and buttons in layout units of the portrait
// canvas (1080 x 1920, origin at the centre, y up), in the game's colours.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/screen_anchor.h"
#include "engine/widgets/text.h"

namespace scene {

namespace palette {
// MakeButton picks its letter colour from the lightness of the face, so changing a colour used for
// buttons can also switch their text between white and ink.
constexpr engine::Color kBackdrop = engine::Color::FromBytes(255, 244, 226);
constexpr engine::Color kBoardPanel = engine::Color::FromBytes(255, 224, 178);
constexpr engine::Color kInk = engine::Color::FromBytes(92, 58, 40);
constexpr engine::Color kPrimary = engine::Color::FromBytes(255, 138, 76);
constexpr engine::Color kSecondary = engine::Color::FromBytes(86, 180, 170);
constexpr engine::Color kAccent = engine::Color::FromBytes(255, 196, 61);
// The one translucent colour here: an alpha of 150 out of 255 lets about 41 percent of what lies
// behind show through.
constexpr engine::Color kDim = engine::Color::FromBytes(40, 24, 16, 150);
constexpr engine::Color kCard = engine::Color::FromBytes(255, 250, 242);
constexpr engine::Color kWhite = engine::Color::White();
constexpr engine::Color kScoreText = engine::Color::FromBytes(196, 62, 20);
}  // namespace palette

// An empty object with a place and a size, for grouping or for adding components by hand. The
// position is relative to the parent.
engine::GameObject* MakeNode(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                             engine::Vec2 size);
// The radius is stored whatever the shape, so a caller that wants a rounded rectangle with other
// corners has to name the shape first in order to reach it.
engine::Image* MakePanel(const std::string& name, engine::GameObject* parent, engine::Vec2 position, engine::Vec2 size,
                         engine::Color color, engine::ImageShape shape = engine::ImageShape::RoundedRectangle,
                         float radius = 36.0f);
engine::Text* MakeLabel(const std::string& name, engine::GameObject* parent, engine::Vec2 position, engine::Vec2 size,
                        const std::string& text, int fontSize, engine::Color color = palette::kInk,
                        engine::TextAlign align = engine::TextAlign::Center);
// onClick may be null. An empty label makes no text child, and then AddPressAnimation has nothing
// to move.
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                           engine::Vec2 size, const std::string& label, engine::Color color,
                           std::function<void()> onClick, int fontSize = 56);
// Keeps a laid-out object on the screen's edges (see engine/widgets/screen_anchor.h); returns it.
template <class Widget>
Widget* Anchored(Widget* widget, engine::Anchor anchor) {
    // Accepts either an object or a component on one. The branch is chosen at compile time, so a
    // GameObject needs no gameObject() method of its own. The pointer is used unchecked and must
    // not be null.
    engine::GameObject* object = nullptr;
    if constexpr (std::is_same_v<Widget, engine::GameObject>)
        object = widget;
    else
        object = widget->gameObject();
    // Added once the widget already has its position, as the builders set that first. Returning
    // the same type lets the call wrap a builder in place.
    object->AddComponent<engine::ScreenAnchor>(anchor);
    return widget;
}

}  // namespace scene
