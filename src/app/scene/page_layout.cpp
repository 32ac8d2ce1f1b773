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
#include "engine/game_object.h"
#include "play/game_mgr.h"
#include "ui/android_back_button.h"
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

// A card in the middle of a dimmed screen, with a title and a column of buttons.
GameObject* Card(UIPanel* panel, const std::string& title, const std::string& subtitle) {
    GameObject* root = panel->gameObject();
    MakePanel("Dim", root, {0, 0}, kCanvas, palette::kDim, engine::ImageShape::Rectangle);
    GameObject* card = MakePanel("Card", root, {0, 40}, {860, 980}, palette::kCard)->gameObject();
    MakeLabel("Title", card, {0, 360}, {800, 130}, title, 80, palette::kPrimary);
    if (!subtitle.empty()) MakeLabel("Subtitle", card, {0, 250}, {800, 80}, subtitle, 46, palette::kInk);
    return card;
}

UIPanel* StartPanel(GameObject* canvas) {
    UIPanel* panel = Panel("StartPanel", canvas);
    GameObject* root = panel->gameObject();
    MakeLabel("Title", root, {0, 520}, {1000, 200}, "Pawlinko", 150, palette::kPrimary);
    MakeLabel("Tagline", root, {0, 380}, {1000, 90}, "Pair the animals!", 56, palette::kInk);
    MakeLabel("HowTo", root, {0, 170}, {960, 200},
              "Tap two matching tiles. They pair when a line\nwith at most two turns joins them.", 40,
              palette::kInk);
    MakeButton("PlayButton", root, {0, -60}, {560, 170}, "Play", palette::kPrimary, [] {
        ChooseLevelToPlay();
        Play()->PlayGameFromLevel();
    }, 76);
    BuildShareControls(root);
    MakeButton("MissionsButton", root, {-150, -260}, {280, 140}, "Levels", palette::kSecondary,
               [] { UIManager::Instance()->ShowPage(pages::kMission); }, 52);
    MakeButton("ShopButton", root, {150, -260}, {280, 140}, "Shop", palette::kSecondary,
               [] { UIManager::Instance()->ShowPage(pages::kShop); }, 52);
    MakeSoundToggle(root, {430, 840});
    return panel;
}

UIPanel* PausePanel(GameObject* canvas) {
    UIPanel* panel = Panel("PausePanel", canvas);
    GameObject* card = Card(panel, "Paused", "Take a breath.");
    // The back key resumes too.
    MakeButton("ResumeButton", card, {0, 60}, {560, 150}, "Resume", palette::kPrimary,
               OnPage(pages::kPause, [] { Play()->ResumeGame(); }))
        ->gameObject()->AddComponent<AndroidBackButton>();
    MakeButton("ReplayButton", card, {0, -130}, {560, 150}, "Restart", palette::kSecondary, [] { Play()->ReplayGame(); });
    MakeButton("HomeButton", card, {0, -320}, {560, 150}, "Home", palette::kSecondary,
               [] { GameController::Instance()->GoHome(); });
    return panel;
}

// A card for a level that is over: try again or go home.
UIPanel* ResultPanel(GameObject* canvas, const std::string& name, const std::string& title,
                     const std::string& subtitle) {
    UIPanel* panel = Panel(name, canvas);
    GameObject* card = Card(panel, title, subtitle);
    MakeButton("ReplayButton", card, {0, 60}, {560, 150}, "Try again", palette::kPrimary, [] { Play()->ReplayGame(); });
    MakeButton("HomeButton", card, {0, -130}, {560, 150}, "Home", palette::kSecondary,
               [] { GameController::Instance()->GoHome(); });
    return panel;
}

UIPanel* WinPanel(GameObject* canvas) {
    UIPanel* panel = Panel("WinPanel", canvas);
    GameObject* card = Card(panel, "You did it!", "Every mission is cleared.");
    MakeButton("HomeButton", card, {0, -130}, {560, 150}, "Home", palette::kPrimary,
               [] { UIManager::Instance()->ShowPage(pages::kLevel); });
    return panel;
}

UIManager::Page WithMusic(UIManager::Page page, const std::string& track) {
    page.soundtrack = track;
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
    UIPanel* over = ResultPanel(canvas, "GameOverPanel", "No moves left", "The board ran dry.");
    UIPanel* win = WinPanel(canvas);
    UIPanel* missions = BuildMissionPage(canvas, tilePictures);
    UIPanel* levels = BuildLevelPage(canvas);
    UIPanel* shop = BuildShopPage(canvas);

    auto* manager = canvas->AddComponent<UIManager>();
    UIManager::Page startPage = WithMusic(panel_setup::MakePage(pages::kStart, {start}), MusicTracks::kMenu);
    startPage.default_page = true;
    manager->pages = {
        startPage,
        WithMusic(panel_setup::MakePage(pages::kLevel, {levels}), MusicTracks::kMenu),
        WithMusic(panel_setup::MakePage(pages::kGame, {boardPanel, game}), MusicTracks::kGame),
        panel_setup::MakePage(pages::kPause, {pause}, {boardPanel, game}),
        WithMusic(panel_setup::MakePage(pages::kCompleted, {completed}, {boardPanel, game}), MusicTracks::kMenu),
        WithMusic(panel_setup::MakePage(pages::kFailed, {failed}, {boardPanel, game}), MusicTracks::kMenu),
        WithMusic(panel_setup::MakePage(pages::kGameOver, {over}, {boardPanel, game}), MusicTracks::kMenu),
        WithMusic(panel_setup::MakePage(pages::kWin, {win}), MusicTracks::kMenu),
        WithMusic(panel_setup::MakePage(pages::kMission, {missions}), MusicTracks::kMenu),
        WithMusic(panel_setup::MakePage(pages::kShop, {shop}), MusicTracks::kMenu),
    };
    manager->pages[3].timeScale = 0.0f;  // a paused board stands still

    BuildNoticeToast(canvas);
}

}  // namespace scene
