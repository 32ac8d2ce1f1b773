#include "app/focus_pause.h"

#include "engine/application.h"
#include "play/game_mgr.h"

void FocusPause::OnEnable() {
    listener_ = engine::Application::AddFocusListener([this](bool hasFocus) { OnFocus(hasFocus); });
}

void FocusPause::OnDisable() {
    engine::Application::RemoveFocusListener(listener_);
    listener_ = 0;
}

void FocusPause::OnFocus(bool hasFocus) {
    // Only a level whose clock runs pauses: a paused level, a result card or a menu page stays as it is,
    // and coming back (focus regained) leaves the pause card for the player to close. No advertisement
    // comes with it: the player did not ask to stop.
    if (hasFocus) return;
    GameMgr* play = GameMgr::Instance();
    if (play->isPlay) play->PauseForInterruption();
}
