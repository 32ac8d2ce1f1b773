/*
 * Builds the cards for a completed and a failed level from the same small helpers. Each builder
 * adds its result component, LevelCompletePanel or LevelFailedPanel, to the panel's root and hands
 * it the labels and stars it is to work with; the texts given here are starting values. Buttons go
 * through OnPage with the card's own page name, then call GameMgr, GameController or
 * NativeShareMgr.
 */
#include "app/scene/result_layout.h"

#include <memory>
#include <string>

#include "app/scene/page_frame.h"
#include "app/scene/page_layout.h"
#include "app/scene/sound_toggle.h"
#include "app/scene/ui_kit.h"
#include "board/game_controller.h"
#include "common/icon_pictures.h"
#include "engine/prefab.h"
#include "engine/scene.h"
#include "engine/widgets/particle_effect.h"
#include "play/game_mgr.h"
#include "play/level_complete_panel.h"
#include "play/level_failed_panel.h"
#include "services/native_share_mgr.h"
#include "ui/panel_setup.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kCanvas{1080, 1920};
constexpr float kStarSize = 150.0f;

// The star's burst is scaled to 150 by the card, so sizes and speeds are per unit of that scale.
std::shared_ptr<engine::Prefab> StarBurstPrefab() {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "StarBurst";
    prefab->build = [](GameObject& root) {
        root.transform.sizeDelta = {0, 0};
        // At a scale of 150 a startScale of 0.07 comes to 10.5 canvas units and a speed of 1.6 to
        // 240. If the card's scale changes, the burst grows or shrinks with it.
        auto* burst = root.AddComponent<engine::ParticleEffect>();
        burst->count = 14;
        burst->startScale = 0.07f;
        burst->speed = 1.6f;
        burst->gravity = -2.0f;
        burst->life = 0.6f;
        burst->colors = {palette::kAccent, palette::kPrimary, palette::kWhite};
    };
    return prefab;
}

// An overload of the CardPanel in page_frame.h, told apart by its arguments: here the panel is
// returned and the card comes back through the pointer, which must not be null. The height is
// fixed and no title is made, because the builders keep some of those labels for their components.
UIPanel* CardPanel(const std::string& name, GameObject* canvas, GameObject** card) {
    GameObject* root = MakeNode(name, canvas, {0, 0}, kCanvas);
    UIPanel* panel = panel_setup::AttachPanel(root);
    Anchored(MakePanel("Dim", root, {0, 0}, kCanvas, palette::kDim, engine::ImageShape::Rectangle),
             engine::Anchor::FillScreen);
    *card = MakePanel("Card", root, {0, 40}, {860, 1180}, palette::kCard)->gameObject();
    return panel;
}

// "Level" over the level's number, at the top of a card.
engine::Text* LevelLine(GameObject* card, float y) {
    MakeLabel("LevelCaption", card, {-40, y}, {180, 70}, "Level", 48, palette::kInk);
    return MakeLabel("LevelNumber", card, {85, y}, {90, 70}, "1", 52, palette::kPrimary);
}

// The seat is a sibling of the star, not its child, and only the star's object is returned, so
// hiding the star leaves the seat visible. The seat is 150 * 0.6 = 90 across and made first, to
// lie beneath the star.
engine::GameObject* Star(GameObject* card, const std::string& name, float x, float y) {
    // A pale seat shows where each star lands, so two stars of three still read as a grade.
    MakePanel(name + "Seat", card, {x, y}, {kStarSize * 0.6f, kStarSize * 0.6f}, palette::kBoardPanel,
              engine::ImageShape::Circle)
        ->raycastTarget = false;
    engine::Image* star = MakePanel(name, card, {x, y}, {kStarSize, kStarSize}, palette::kWhite,
                                    engine::ImageShape::Sprite);
    star->sprite = engine::Sprite::Make(IconSprite(Icon::Star), 128, 128);
    star->preserveAspect = true;
    star->raycastTarget = false;
    return star->gameObject();
}

engine::Button* RowButton(const std::string& name, GameObject* card, Vec2 at, float width, const std::string& label,
                          engine::Color color, std::function<void()> onClick) {
    engine::Button* button = MakeButton(name, card, at, {width, 140}, label, color, std::move(onClick));
    AddPressAnimation(button);
    return button;
}

// The bottom row of a card: home (which the back key presses too) and share.
void HomeAndShare(GameObject* card, const std::string& page, float y) {
    TakesBackKey(RowButton("HomeButton", card, {-145, y}, 270, "Home", palette::kSecondary,
                           OnPage(page, [] { GameController::Instance()->GoHome(); })));
    RowButton("ShareButton", card, {145, y}, 270, "Share", palette::kSecondary,
              OnPage(page, [] { NativeShareMgr::Instance()->ShareScreenShot(); }));
}

}  // namespace

UIPanel* BuildLevelCompletedCard(GameObject* canvas) {
    GameObject* card = nullptr;
    UIPanel* panel = CardPanel("LevelCompletedPanel", canvas, &card);
    // The component goes on the panel's root, not on the card, so it shares an object with the
    // UIPanel.
    auto* complete = panel->gameObject()->AddComponent<LevelCompletePanel>();
    complete->revealDelay = 0.6f;  // the last pair is seen vanishing before the card covers the board
    MakeLabel("Title", card, {0, 480}, {800, 120}, "Level complete!", 72, palette::kPrimary);
    complete->levelText = LevelLine(card, 380);
    complete->star1 = Star(card, "Star1", -200, 240);
    // The middle star sits 30 higher than its neighbours, which makes a shallow arc; at 150 wide
    // and 200 apart they keep 50 between them.
    complete->star2 = Star(card, "Star2", 0, 270);
    complete->star3 = Star(card, "Star3", 200, 240);
    complete->starEffect = StarBurstPrefab();
    MakeLabel("ScoreCaption", card, {0, 120}, {600, 56}, "Score", 40, palette::kInk);
    complete->scoreText = MakeLabel("ScoreValue", card, {0, 50}, {600, 100}, "0", 84, palette::kScoreText);
    complete->bonusGold = MakeLabel("BonusGold", card, {0, -40}, {800, 70}, "", 42, palette::kSecondary);
    // The player's gold, in the card's corner.
    engine::Image* coin = MakePanel("Coin", card, {290, 545}, {48, 48}, palette::kAccent, engine::ImageShape::Circle);
    coin->raycastTarget = false;
    // The gold label belongs to the UIPanel itself, unlike the score and bonus labels, which go to
    // LevelCompletePanel.
    panel->goldText = MakeLabel("Gold", card, {390, 545}, {140, 60}, "0", 40, palette::kInk, engine::TextAlign::Left);
    RowButton("NextButton", card, {0, -160}, 560, "Next level", palette::kPrimary,
              OnPage(pages::kCompleted, [] { GameMgr::Instance()->NextLevel(); }));
    RowButton("ReplayButton", card, {0, -320}, 560, "Play again", palette::kSecondary,
              OnPage(pages::kCompleted, [] { GameMgr::Instance()->ReplayGame(); }));
    // The rows at -160, -320 and -480 are 160 apart and 140 high. The last ends at -550, still
    // above the card's lower edge at -590.
    HomeAndShare(card, pages::kCompleted, -480);
    return panel;
}

UIPanel* BuildLevelFailedCard(GameObject* canvas) {
    GameObject* card = nullptr;
    UIPanel* panel = CardPanel("LevelFailedPanel", canvas, &card);
    auto* failed = panel->gameObject()->AddComponent<LevelFailedPanel>();
    // Title and subtitle are both handed to the component, so it can reword them; the completed
    // card's title is fixed text that nothing here keeps.
    failed->titleText = MakeLabel("Title", card, {0, 480}, {800, 120}, "Time's up!", 72, palette::kPrimary);
    failed->levelText = LevelLine(card, 380);
    failed->subtitleText = MakeLabel("Subtitle", card, {0, 260}, {800, 70}, "", 46, palette::kInk);
    MakeLabel("ScoreCaption", card, {0, 140}, {600, 56}, "Score", 40, palette::kInk);
    failed->scoreText = MakeLabel("ScoreValue", card, {0, 70}, {600, 100}, "0", 84, palette::kScoreText);
    RowButton("ReplayButton", card, {0, -160}, 560, "Try again", palette::kPrimary,
              OnPage(pages::kFailed, [] { GameMgr::Instance()->ReplayGame(); }));
    // With no "next level" row, home and share move up to -320, one step below the replay button.
    HomeAndShare(card, pages::kFailed, -320);
    return panel;
}

}  // namespace scene
