#include "app/scene/end_cards.h"

#include "app/scene/page_frame.h"
#include "app/scene/page_layout.h"
#include "app/scene/ui_kit.h"
#include "board/game_controller.h"
#include "common/icon_pictures.h"
#include "play/game_mgr.h"
#include "services/native_share_mgr.h"

namespace scene {

// The card for a board left without a pair, whose shuffle video was closed before its swaps came: the
// only way here. Try again, or home (the back key too).
UIPanel* BuildGameOverCard(engine::GameObject* canvas) {
    UIPanel* panel = nullptr;
    engine::GameObject* card =
        CardPanel(&panel, "GameOverPanel", canvas, "No moves left", "No pair is left, and no swap to shuffle.", 760);
    CardButton("ReplayButton", card, -10, "Try again", palette::kPrimary,
               OnPage(pages::kGameOver, [] { GameMgr::Instance()->ReplayGame(); }));
    TakesBackKey(CardButton("HomeButton", card, -190, "Home", palette::kSecondary,
                            OnPage(pages::kGameOver, [] { GameController::Instance()->GoHome(); })));
    return panel;
}

// Every mission cleared: share the score, or home (the back key too).
UIPanel* BuildWinCard(engine::GameObject* canvas) {
    UIPanel* panel = nullptr;
    engine::GameObject* card = CardPanel(&panel, "WinPanel", canvas, "You did it!", "Every mission is cleared.", 1000);
    engine::Image* trophy = MakePanel("Trophy", card, {0, 120}, {220, 220}, palette::kWhite,
                                      engine::ImageShape::Sprite);
    trophy->sprite = engine::Sprite::Make(IconSprite(Icon::Trophy), 136, 128);
    // The sprite is 136 by 128 but its box is square, so without this it would be stretched.
    trophy->preserveAspect = true;
    trophy->raycastTarget = false;
    CardButton("WinShareButton", card, -110, "Share", palette::kSecondary,
               OnPage(pages::kWin, [] { NativeShareMgr::Instance()->ShareScreenShot(); }));
    TakesBackKey(CardButton("HomeButton", card, -290, "Home", palette::kPrimary,
                            OnPage(pages::kWin, [] { GameController::Instance()->GoHome(); })));
    return panel;
}

}  // namespace scene
