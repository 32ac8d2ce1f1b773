/*
 * Lays out the pause card: two sound toggles with captions, and below them a column of four
 * buttons. The actions are wrapped with OnPage and look up their manager at the press, so they act
 * only while the pause page is current.
 */
#include "app/scene/pause_card.h"

#include "app/scene/page_frame.h"
#include "app/scene/page_layout.h"
#include "app/scene/sound_toggle.h"
#include "app/scene/ui_kit.h"
#include "board/game_controller.h"
#include "play/game_mgr.h"

namespace scene {

UIPanel* BuildPauseCard(engine::GameObject* canvas) {
    UIPanel* panel = nullptr;
    // CardPanel gives back two things: the card, to which the controls are added, and through the
    // pointer the dimming panel, which the page table needs.
    engine::GameObject* card = CardPanel(&panel, "PausePanel", canvas, "Paused", "Take a breath.", 1180);
    // Each toggle says what it mutes beneath it, as the crossed-out icon alone does not.
    MakeMusicToggle(card, {-110, 275});
    MakeEffectsToggle(card, {110, 275});
    MakeLabel("MusicLabel", card, {-110, 178}, {200, 40}, "Music", 32, palette::kInk);
    MakeLabel("EffectsLabel", card, {110, 178}, {200, 40}, "Sounds", 32, palette::kInk);
    // The back key presses Resume, so OnPage also keeps the key press that opened this page from
    // resuming at once.
    TakesBackKey(CardButton("ResumeButton", card, 80, "Resume", palette::kPrimary,
                            OnPage(pages::kPause, [] { GameMgr::Instance()->ResumeGame(); })));
    CardButton("PauseShopButton", card, -90, "Shop", palette::kAccent,
               OnPage(pages::kPause, [] { GameMgr::Instance()->OpenShopPage(); }));
    CardButton("ReplayButton", card, -260, "Restart", palette::kSecondary,
               OnPage(pages::kPause, [] { GameMgr::Instance()->ReplayGame(); }));
    CardButton("HomeButton", card, -430, "Home", palette::kSecondary,
               OnPage(pages::kPause, [] { GameController::Instance()->GoHome(); }));
    return panel;
}

}  // namespace scene
