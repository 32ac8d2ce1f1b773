#include "app/scene/game_display_layout.h"

#include "app/scene/board_controls.h"
#include "app/scene/page_frame.h"
#include "app/scene/ui_kit.h"
#include "play/game_mgr.h"
#include "play/game_panel.h"
#include "ui/android_back_button.h"
#include "app/scene/page_layout.h"
#include "ui/panel_setup.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vec2;

// A small caption over a value, as each counter of the bar shows it.
engine::Text* Counter(const std::string& name, GameObject* bar, float x, const std::string& caption,
                      const std::string& initial, int valueSize, engine::Color color) {
    GameObject* box = MakeNode(name, bar, {x, 30}, {200, 130});
    MakeLabel("Caption", box, {0, 42}, {200, 44}, caption, 30, palette::kInk);
    return MakeLabel(name + "Count", box, {0, -14}, {200, 80}, initial, valueSize, color);
}

}  // namespace

UIPanel* BuildGameDisplay(GameObject* canvas) {
    GameObject* root = MakeNode("GamePanel", canvas, {0, 0}, {1080, 1920});
    UIPanel* panel = panel_setup::MakePanel(root, false);
    auto* display = root->AddComponent<GamePanel>();

    GameObject* bar = MakePanel("TopBar", root, {0, 830}, {1040, 200}, palette::kCard)->gameObject();
    display->levelText = Counter("Level", bar, -330, "Level", "1", 56, palette::kInk);
    display->scoreText = Counter("Score", bar, 40, "Score", "0000", 66, palette::kPrimary);
    // Only a level in play pauses: not while its end waits for an advertisement, nor from a page fading out.
    MakeButton("PauseButton", bar, {410, 30}, {170, 110}, "II", palette::kSecondary, OnPage(pages::kGame, [] {
        if (GameMgr::Instance()->isPlay) GameMgr::Instance()->PauseGame();
    }), 56)->gameObject()->AddComponent<AndroidBackButton>();

    // Hints and swaps are counted on the badges of their controls under the board.
    const BoardControls controls = BuildBoardControls(root);
    display->hintText = controls.hintText;
    display->swapText = controls.swapText;

    // The clock: a face with a hand that turns a little every frame.
    engine::Image* face = MakePanel("Clock", bar, {-470, -62}, {64, 64}, palette::kAccent, engine::ImageShape::Circle);
    face->raycastTarget = false;
    GameObject* arrow = MakeNode("Arrow", face->gameObject(), {0, 0}, {8, 8});
    MakePanel("Hand", arrow, {0, 13}, {8, 26}, palette::kInk, engine::ImageShape::RoundedRectangle, 4)->raycastTarget =
        false;
    display->arrow = arrow;

    MakePanel("TimeBack", bar, {40, -62}, {900, 34}, palette::kBoardPanel, engine::ImageShape::RoundedRectangle, 17)
        ->raycastTarget = false;
    engine::Image* time =
        MakePanel("TimeBar", bar, {40, -62}, {900, 34}, palette::kSecondary, engine::ImageShape::RoundedRectangle, 17);
    time->fillMethod = engine::FillMethod::Horizontal;
    time->raycastTarget = false;
    display->timeProgress = time;
    return panel;
}

}  // namespace scene
