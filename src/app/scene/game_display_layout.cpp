#include "app/scene/game_display_layout.h"

#include "app/scene/board_controls.h"
#include "app/scene/page_frame.h"
#include "app/scene/page_layout.h"
#include "app/scene/ui_kit.h"
#include "engine/widgets/accessible_label.h"
#include "play/game_mgr.h"
#include "play/game_panel.h"
#include "play/level_banner.h"
#include "services/iap_shop.h"
#include "ui/android_back_button.h"
#include "ui/panel_setup.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr engine::Color kBannerBack = engine::Color::FromBytes(92, 58, 40, 215);  // the ink, see-through
constexpr engine::Color kWarning = engine::Color::FromBytes(226, 60, 50);         // the time bar near the end

// A small caption over a value, as each counter of the bar shows it.
engine::Text* Counter(const std::string& name, GameObject* bar, float x, const std::string& caption,
                      const std::string& initial, int valueSize, engine::Color color) {
    GameObject* box = MakeNode(name, bar, {x, 30}, {200, 130});
    MakeLabel("Caption", box, {0, 42}, {200, 44}, caption, 30, palette::kInk);
    return MakeLabel(name + "Count", box, {0, -14}, {200, 80}, initial, valueSize, color);
}

// A picture that never takes a tap.
engine::Image* Picture(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    engine::Image* image = MakePanel(name, parent, position, size, palette::kWhite, engine::ImageShape::Sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// The notice over the middle of the board at a level's start: the mission and level, the slide drawn as
// arrows, and the slide in words. It lets every tap through to the tiles under it.
void BuildBanner(GameObject* root, LevelBanner* banner) {
    constexpr float kBoardMiddle = (670.0f + kBoardControlsTop + 10.0f) * 0.5f;
    engine::Image* back = MakePanel("LevelBanner", root, {0, kBoardMiddle}, {960, 340}, kBannerBack);
    back->raycastTarget = false;
    GameObject* node = back->gameObject();
    banner->banner = node;
    banner->bannerTitle = MakeLabel("BannerTitle", node, {0, 110}, {920, 70}, "", 44, palette::kAccent);
    banner->bannerArrows[0] = Picture("BannerArrowA", node, {-75, 8}, {130, 130});
    banner->bannerArrows[1] = Picture("BannerArrowB", node, {75, 8}, {130, 130});
    engine::Text* words = MakeLabel("BannerText", node, {0, -100}, {920, 180}, "", 60, palette::kWhite);
    words->bold = true;
    banner->bannerText = words;
    node->SetActive(false);
}

}  // namespace

UIPanel* BuildGameDisplay(GameObject* canvas) {
    GameObject* root = MakeNode("GamePanel", canvas, {0, 0}, {1080, 1920});
    UIPanel* panel = panel_setup::AttachPanel(root, false);
    auto* display = root->AddComponent<GamePanel>();

    GameObject* bar = Anchored(MakePanel("TopBar", root, {0, 830}, {1040, 200}, palette::kCard)->gameObject(),
                               engine::Anchor::Top);
    auto* told = root->AddComponent<LevelBanner>();
    // The mission's name over "Level" and the level's number within the mission.
    GameObject* levelBox = MakeNode("Level", bar, {-335, 30}, {310, 130});
    told->missionText = MakeLabel("MissionName", levelBox, {0, 42}, {310, 44}, "", 30, palette::kInk);
    MakeLabel("Caption", levelBox, {-50, -14}, {120, 80}, "Level", 34, palette::kInk);
    display->levelText = MakeLabel("LevelCount", levelBox, {65, -14}, {100, 80}, "1", 56, palette::kInk);
    display->scoreText = Counter("Score", bar, -55, "Score", "0000", 66, palette::kPrimary);
    // How the tiles slide after each pair, for the whole level: an arrow and a word.
    GameObject* slideBox = MakeNode("Slide", bar, {195, 30}, {210, 130});
    MakeLabel("Caption", slideBox, {0, 42}, {210, 44}, "Slide", 30, palette::kInk);
    told->slideIcon = Picture("SlideIcon", slideBox, {-72, -14}, {56, 56});
    told->slideText = MakeLabel("SlideName", slideBox, {24, -14}, {200, 80}, "", 36, palette::kSecondary);
    told->slideTextBeside = 24.0f;
    told->slideText->bold = true;
    // Only a level in play pauses: not while its end waits for an advertisement, nor from a page fading out.
    MakeButton("PauseButton", bar, {410, 30}, {170, 110}, "II", palette::kSecondary,
               OnPage(pages::kGame,
                      [] {
                          if (GameMgr::Instance()->isPlay) GameMgr::Instance()->PauseGame();
                      }),
               56)
        ->gameObject()
        ->AddComponent<AndroidBackButton>()
        ->gameObject()
        ->AddComponent<engine::AccessibleLabel>()
        ->text = "Pause";

    // Hints and swaps are counted on the badges of their controls under the board.
    const BoardControls controls = BuildBoardControls(root);
    display->hintText = controls.hintText;
    display->swapText = controls.swapText;
    // The shop writes them too, so a purchase from the pause card shows on them at once.
    if (IAPShop::Instance) {
        IAPShop::Instance->hintTextGame = controls.hintText;
        IAPShop::Instance->swapTextGame = controls.swapText;
    }

    // The clock: a face with a hand that turns a little every frame.
    engine::Image* face = MakePanel("Clock", bar, {-470, -62}, {64, 64}, palette::kAccent, engine::ImageShape::Circle);
    face->raycastTarget = false;
    GameObject* arrow = MakeNode("Arrow", face->gameObject(), {0, 0}, {8, 8});
    MakePanel("Hand", arrow, {0, 13}, {8, 26}, palette::kInk, engine::ImageShape::RoundedRectangle, 4)->raycastTarget =
        false;
    display->arrow = arrow;

    MakePanel("TimeBack", bar, {40, -62}, {900, 34}, palette::kBoardPanel, engine::ImageShape::RoundedRectangle, 17)
        ->raycastTarget = false;
    engine::Image* time = MakePanel("TimeBar", bar, {40, -62}, {900, 34}, palette::kSecondary,
                                    engine::ImageShape::RoundedRectangle, 17);
    time->fillMethod = engine::FillMethod::Horizontal;
    time->raycastTarget = false;
    display->timeProgress = time;
    display->normalColor = palette::kSecondary;
    display->warningColor = kWarning;

    BuildBanner(root, told);
    return panel;
}

}  // namespace scene
