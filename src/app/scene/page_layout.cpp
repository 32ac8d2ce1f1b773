#include "app/scene/page_layout.h"

#include <string>

#include "app/scene/board_controls.h"
#include "app/scene/game_display_layout.h"
#include "app/scene/game_scene.h"
#include "app/scene/level_page.h"
#include "app/scene/mission_page.h"
#include "app/scene/notice_toast.h"
#include "app/scene/page_frame.h"
#include "app/scene/result_layout.h"
#include "app/scene/share_controls.h"
#include "app/scene/shop_page.h"
#include "app/scene/sound_toggle.h"
#include "app/scene/ui_kit.h"
#include "audio/music_tracks.h"
#include "board/game_controller.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "play/game_mgr.h"
#include "services/native_share_mgr.h"
#include "ui/dialog_message.h"
#include "ui/panel_setup.h"
#include "ui/ui_manager.h"

namespace scene {
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kCanvas{1080, 1920};

GameMgr* Play() { return GameMgr::Instance(); }

UIPanel* Panel(const std::string& name, GameObject* canvas, bool animated = true) {
    GameObject* object = MakeNode(name, canvas, {0, 0}, kCanvas);
    return panel_setup::MakePanel(object, animated);
}

// A card in the middle of a dimmed screen, with a title; its height leaves room for its controls.
GameObject* Card(UIPanel* panel, const std::string& title, const std::string& subtitle, float height) {
    GameObject* root = panel->gameObject();
    MakePanel("Dim", root, {0, 0}, kCanvas, palette::kDim, engine::ImageShape::Rectangle);
    GameObject* card = MakePanel("Card", root, {0, 40}, {860, height}, palette::kCard)->gameObject();
    const float top = height * 0.5f;
    MakeLabel("Title", card, {0, top - 110}, {800, 130}, title, 80, palette::kPrimary);
    if (!subtitle.empty()) MakeLabel("Subtitle", card, {0, top - 200}, {800, 80}, subtitle, 46, palette::kInk);
    return card;
}

engine::Button* CardButton(const std::string& name, GameObject* card, float y, const std::string& label,
                           engine::Color color, std::function<void()> onClick) {
    engine::Button* button = MakeButton(name, card, {0, y}, {560, 150}, label, color, std::move(onClick));
    AddPressAnimation(button);
    return button;
}

void AskToQuit() {
    DialogMessage::Instance()->OpenDialog("Leave Pawlinko?", "Your progress is saved.", "Stay", "Quit",
                                          [] { engine::Application::Quit(); }, nullptr);
}

UIPanel* StartPanel(GameObject* canvas) {
    UIPanel* panel = Panel("StartPanel", canvas);
    GameObject* root = panel->gameObject();
    // The back key asks whether to leave the game.
    BackControl("QuitButton", root, pages::kStart, AskToQuit, "Quit");
    MakeSoundToggle(root, {400, 820});
    MakeLabel("Title", root, {0, 520}, {1000, 200}, "Pawlinko", 150, palette::kPrimary);
    MakeLabel("Tagline", root, {0, 380}, {1000, 90}, "Pair the animals!", 56, palette::kInk);
    MakeLabel("HowTo", root, {0, 170}, {960, 200},
              "Tap two matching tiles. They pair when a line\nwith at most two turns joins them.", 40,
              palette::kInk);
    AddPressAnimation(MakeButton("PlayButton", root, {0, -60}, {560, 170}, "Play", palette::kPrimary,
                                 OnPage(pages::kStart, [] {
                                     ChooseLevelToPlay();
                                     Play()->PlayGameFromLevel();
                                 }), 76));
    AddPressAnimation(MakeButton("MissionsButton", root, {-160, -260}, {300, 140}, "Missions", palette::kSecondary,
                                 OnPage(pages::kStart, [] { UIManager::Instance()->ShowPage(pages::kMission); }), 50));
    AddPressAnimation(MakeButton("ShopButton", root, {160, -260}, {300, 140}, "Shop", palette::kSecondary,
                                 OnPage(pages::kStart, [] { UIManager::Instance()->ShowPage(pages::kShop); }), 50));
    BuildShareControls(root);
    return panel;
}

// The pause card: the music and effects toggles, then resume (the back key too), the shop, restart, home.
UIPanel* PausePanel(GameObject* canvas) {
    UIPanel* panel = Panel("PausePanel", canvas);
    GameObject* card = Card(panel, "Paused", "Take a breath.", 1180);
    MakeMusicToggle(card, {-110, 250});
    MakeEffectsToggle(card, {110, 250});
    TakesBackKey(CardButton("ResumeButton", card, 80, "Resume", palette::kPrimary,
                            OnPage(pages::kPause, [] { Play()->ResumeGame(); })));
    CardButton("PauseShopButton", card, -90, "Shop", palette::kAccent,
               OnPage(pages::kPause, [] { Play()->OpenShopPage(); }));
    CardButton("ReplayButton", card, -260, "Restart", palette::kSecondary,
               OnPage(pages::kPause, [] { Play()->ReplayGame(); }));
    CardButton("HomeButton", card, -430, "Home", palette::kSecondary,
               OnPage(pages::kPause, [] { GameController::Instance()->GoHome(); }));
    return panel;
}

// The card for a board that ran dry: try again, or home (the back key too).
UIPanel* GameOverPanel(GameObject* canvas) {
    UIPanel* panel = Panel("GameOverPanel", canvas);
    GameObject* card = Card(panel, "No moves left", "The board ran dry.", 760);
    CardButton("ReplayButton", card, -10, "Try again", palette::kPrimary,
               OnPage(pages::kGameOver, [] { Play()->ReplayGame(); }));
    TakesBackKey(CardButton("HomeButton", card, -190, "Home", palette::kSecondary,
                            OnPage(pages::kGameOver, [] { GameController::Instance()->GoHome(); })));
    return panel;
}

// Every mission cleared: share the score, or home (the back key too).
UIPanel* WinPanel(GameObject* canvas) {
    UIPanel* panel = Panel("WinPanel", canvas);
    GameObject* card = Card(panel, "You did it!", "Every mission is cleared.", 1000);
    engine::Image* trophy = MakePanel("Trophy", card, {0, 120}, {220, 220}, palette::kWhite, engine::ImageShape::Sprite);
    trophy->sprite = engine::Sprite::Make("emoji:1F3C6", 136, 128);
    trophy->preserveAspect = true;
    trophy->raycastTarget = false;
    CardButton("WinShareButton", card, -110, "Share", palette::kSecondary,
               OnPage(pages::kWin, [] { NativeShareMgr::Instance()->ShareScreenShot(); }));
    TakesBackKey(CardButton("HomeButton", card, -290, "Home", palette::kPrimary,
                            OnPage(pages::kWin, [] { GameController::Instance()->GoHome(); })));
    return panel;
}

// One row of the page table.
struct PageRow {
    const char* name;
    std::vector<UIPanel*> panels;
    std::vector<UIPanel*> ignoring;  // left as they are: the board stays behind the cards over it
    const char* soundtrack;          // "-" keeps the music that plays
    bool showAds;
    bool isDefault;
    bool setTimeScale;
    float timeScale;
};

UIManager::Page ToPage(const PageRow& row) {
    UIManager::Page page;
    page.name = row.name;
    for (UIPanel* p : row.panels) page.panels.emplace_back(p);
    for (UIPanel* p : row.ignoring) page.ignoring_panels.emplace_back(p);
    page.soundtrack = row.soundtrack;
    page.show_ads = row.showAds;
    page.default_page = row.isDefault;
    page.setTimeScale = row.setTimeScale;
    page.timeScale = row.timeScale;
    return page;
}

}  // namespace

void BuildPages(const BoardObjects& board, const std::vector<engine::SpriteRef>& tilePictures) {
    GameObject* canvas = MakeNode("Canvas", nullptr, {0, 0}, kCanvas);
    MakePanel("Backdrop", canvas, {0, 0}, kCanvas, palette::kBackdrop, engine::ImageShape::Rectangle)->raycastTarget =
        false;
    board.boardPanel->SetParent(canvas);
    UIPanel* boardPanel = panel_setup::MakePanel(board.boardPanel, false);

    UIPanel* start = StartPanel(canvas);
    UIPanel* game = BuildGameDisplay(canvas);
    UIPanel* pause = PausePanel(canvas);
    UIPanel* completed = BuildLevelCompletedCard(canvas);
    UIPanel* failed = BuildLevelFailedCard(canvas);
    UIPanel* over = GameOverPanel(canvas);
    UIPanel* win = WinPanel(canvas);
    UIPanel* missions = BuildMissionPage(canvas, tilePictures);
    UIPanel* levels = BuildLevelPage(canvas);
    UIPanel* shop = BuildShopPage(canvas);

    const char* menu = MusicTracks::kMenu;
    const char* keep = "-";
    // A paused board stands still; the shop keeps whatever time runs (stopped when opened from the pause
    // card, running from the start page); the cards over a finished board run the clock for their stars.
    const std::vector<PageRow> table = {
        // name            panels               ignoring             music                ads    default setTS  scale
        {pages::kStart,     {start},             {},                  menu,                true,  true,   true,  1.0f},
        {pages::kMission,   {missions},          {},                  menu,                false, false,  true,  1.0f},
        {pages::kLevel,     {levels},            {},                  menu,                true,  false,  true,  1.0f},
        {pages::kGame,      {boardPanel, game},  {},                  MusicTracks::kGame,  true,  false,  true,  1.0f},
        {pages::kPause,     {pause},             {boardPanel, game},  keep,                false, false,  true,  0.0f},
        {pages::kShop,      {shop},              {boardPanel, game},  keep,                false, false,  false, 1.0f},
        {pages::kCompleted, {completed},         {boardPanel, game},  menu,                false, false,  true,  1.0f},
        {pages::kFailed,    {failed},            {boardPanel, game},  menu,                false, false,  true,  1.0f},
        {pages::kWin,       {win},               {boardPanel, game},  menu,                false, false,  true,  1.0f},
        {pages::kGameOver,  {over},              {boardPanel, game},  menu,                false, false,  true,  1.0f},
    };
    auto* manager = canvas->AddComponent<UIManager>();
    for (const PageRow& row : table) manager->pages.push_back(ToPage(row));

    BuildNoticeToast(canvas);
}

}  // namespace scene
