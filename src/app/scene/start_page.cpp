/*
 * Builds the start page under the canvas: a 1080 by 1920 panel with the title, the texts, the
 * buttons and the share controls, all placed as children of the panel's object. The Play, Missions
 * and Shop taps are wrapped by OnPage with the start page's id, then start a game or ask the UI
 * manager for another page.
 */
#include "app/scene/start_page.h"

#include "app/scene/game_scene.h"
#include "app/scene/page_frame.h"
#include "app/scene/page_layout.h"
#include "app/scene/share_controls.h"
#include "app/scene/sound_toggle.h"
#include "app/scene/ui_kit.h"
#include "engine/application.h"
#include "play/game_mgr.h"
#include "ui/dialog_message.h"
#include "ui/panel_setup.h"
#include "ui/ui_manager.h"

namespace scene {
namespace {

// Only opens the question; the quit itself runs in the callback handed to the dialog.
void AskToQuit() {
    DialogMessage::Instance()->OpenDialog(
        "Leave Pawlinko?", "Your progress is saved.", "Stay", "Quit", [] { engine::Application::Quit(); }, nullptr);
}

}  // namespace

UIPanel* BuildStartPage(engine::GameObject* canvas) {
    UIPanel* panel = panel_setup::AttachPanel(MakeNode("StartPanel", canvas, {0, 0}, {1080, 1920}));
    engine::GameObject* root = panel->gameObject();
    // The back key asks whether to leave the game. A web page has no quit: there the start page shows
    // none, and its back key does nothing, as a web app's would.
    if (engine::Application::canQuit()) BackControl("QuitButton", root, pages::kStart, AskToQuit, "Quit");
    // With a half page of 540 by 960 and a radius of 70, the centre (400, 820) leaves 70 units to
    // the right and top edges.
    Anchored(MakeSoundToggle(root, {400, 820}), engine::Anchor::Top);
    MakeLabel("Title", root, {0, 520}, {1000, 200}, "Pawlinko", 150, palette::kPrimary);
    MakeLabel("Tagline", root, {0, 380}, {1000, 90}, "Pair the animals!", 56, palette::kInk);
    MakeLabel("HowTo", root, {0, 170}, {960, 200},
              "Tap two matching tiles. They pair when a line\nwith at most two turns joins them.", 40, palette::kInk);
    AddPressAnimation(MakeButton("PlayButton", root, {0, -60}, {560, 170}, "Play", palette::kPrimary,
                                 OnPage(pages::kStart,
                                        [] {
                                            // The level has to be chosen first, since the next
                                            // call starts play from it.
                                            ChooseLevelToPlay();
                                            GameMgr::Instance()->PlayGameFromLevel();
                                        }),
                                 76));
    // Centres at -160 and 160 with a width of 300 leave a gap of 20 between this button and the
    // shop's.
    AddPressAnimation(MakeButton("MissionsButton", root, {-160, -260}, {300, 140}, "Missions", palette::kSecondary,
                                 OnPage(pages::kStart, [] { UIManager::Instance()->ShowPage(pages::kMission); }), 50));
    AddPressAnimation(MakeButton("ShopButton", root, {160, -260}, {300, 140}, "Shop", palette::kSecondary,
                                 OnPage(pages::kStart, [] { UIManager::Instance()->ShowPage(pages::kShop); }), 50));
    BuildShareControls(root);
    return panel;
}

}  // namespace scene
