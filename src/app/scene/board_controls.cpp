#include "app/scene/board_controls.h"

#include <string>

#include "app/scene/page_frame.h"
#include "app/scene/ui_kit.h"
#include "board/game_controller.h"
#include "engine/widgets/key_shortcut.h"
#include "ui/page_names.h"

namespace scene {
namespace {

constexpr float kRowY = kBoardControlsY;
constexpr engine::Vec2 kControlSize{420, kBoardControlsHeight};
constexpr float kControlX = 250.0f;
constexpr engine::Vec2 kBadgeSize{136, 96};  // wide enough for "Free" on one line

// A rounded control with its name on the left and the count badge at its right end.
engine::Button* Control(const std::string& name, engine::GameObject* parent, float x, const std::string& label,
                        const std::string& counted, engine::Color color, std::function<void()> onClick,
                        engine::Text*& count) {
    engine::Button* button = MakeButton(name, parent, {x, kRowY}, kControlSize, "", color, std::move(onClick));
    engine::GameObject* face = Anchored(button->gameObject(), engine::Anchor::Bottom);
    const float badgeX = kControlSize.x * 0.5f - kBadgeSize.x * 0.5f - 14.0f;
    MakeLabel("Label", face, {-kBadgeSize.x * 0.5f - 10.0f, 0}, {kControlSize.x - kBadgeSize.x - 40.0f, 100}, label, 52,
              palette::kWhite);
    engine::Image* badge = MakePanel("Badge", face, {badgeX, 0}, kBadgeSize, palette::kCard,
                                     engine::ImageShape::RoundedRectangle, kBadgeSize.y * 0.5f);
    badge->raycastTarget = false;  // the whole control takes the tap
    count = MakeLabel("Count", badge->gameObject(), {0, 12}, {kBadgeSize.x, 64}, "", 46, palette::kInk);
    count->bold = true;
    // What the number counts: one swap pays for one shuffle, so the Shuffle control's badge counts swaps.
    MakeLabel("Caption", badge->gameObject(), {0, -30}, {kBadgeSize.x, 30}, counted, 24, palette::kInk);
    return button;
}

}  // namespace

BoardControls BuildBoardControls(engine::GameObject* parent) {
    BoardControls out;
    // The game page stays under the pages opened over it (the shop from the pause card lets taps through
    // its empty parts), and a hint or a shuffle sets the clock going: they act on the game page alone.
    out.hintButton = Control("HintButton", parent, -kControlX, "Hint", "hints", palette::kSecondary,
                             OnPage(pages::kGame, [] { GameController::Instance()->Hint(); }), out.hintText);
    out.shuffleButton = Control("ShuffleButton", parent, kControlX, "Shuffle", "swaps", palette::kPrimary,
                                OnPage(pages::kGame, [] { GameController::Instance()->Swap(); }), out.swapText);
    // H and S press them from the keyboard, as a tap would.
    out.hintButton->gameObject()->AddComponent<engine::KeyShortcut>()->key = engine::Key::H;
    out.shuffleButton->gameObject()->AddComponent<engine::KeyShortcut>()->key = engine::Key::S;
    return out;
}

}  // namespace scene
