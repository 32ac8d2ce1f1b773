/*
 * One press of Escape takes at most one branch, chosen by the current page's name, so it cannot
 * pause and resume at once.
 */
#include "app/scene/back_key.h"

#include "engine/input.h"
#include "play/game_mgr.h"
#include "ui/ui_manager.h"

void BackKey::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    const std::string& page = UIManager::Instance()->GetCurrentPage();
    if (page == "GamePage" && GameMgr::Instance()->isPlay)
        GameMgr::Instance()->PauseGame();
    else if (page == "PausePage")
        GameMgr::Instance()->ResumeGame();
}
