// One panel of a page: its visibility changes and the show and hide clips it plays on real time.
#include "ui/ui_panel.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"
#include "progress/game_data_mgr.h"

void UIPanel::Awake() {
    if (!anim) anim = GetComponent<engine::ClipPlayer>();
}

void UIPanel::OnEnable() {
    UpdateGold();
    freez = false;
}

void UIPanel::UpdateGold() {
    if (goldText) goldText->text = std::to_string(GameDataMgr::Gold());
}

void UIPanel::SetVisible(bool visible, bool immediate) {
    engine::GameObject* go = gameObject();
    // Only the panel's own flag counts: a panel whose hide clip still runs is still active.
    if (visible == go->activeSelf()) return;
    currentClip.clear();
    if (visible) {
        go->SetActive(true);
        if (show.empty()) return;
        currentClip = show;
    } else {
        if (hide.empty()) {
            go->SetActive(false);
            return;
        }
        currentClip = hide;
    }
    // A panel under an inactive parent has no frames to play a clip on: it changes at once instead.
    if (!immediate && go->activeInHierarchy()) {
        Play(currentClip);
        return;
    }
    if (visible) {
        if (anim) anim->SetTime(currentClip, anim->Length(currentClip));
    } else {
        go->SetActive(false);
    }
}

void UIPanel::Play(const std::string& clip) { StartRoutine(PlayClipRoutine(clip)); }

void UIPanel::PlayClip(const std::string& clip) {
    if (!_isPlaying) Play(clip);
}

engine::Routine UIPanel::PlayClipRoutine(std::string clip) {
    _isPlaying = true;
    if (anim) {
        anim->Play(clip);
        anim->SetTime(clip, 0.0f);
    }
    for (;;) {
        // A missing player or clip has length 0 and ends at once.
        engine::ClipPlayer* player = anim.get();
        if (!player || player->GetTime(clip) >= player->Length(clip)) {
            _isPlaying = false;
            if (clip == hide) gameObject()->SetActive(false);
            co_return;
        }
        float step = std::min(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
        player->SetEnabled(clip, true);
        player->SetTime(clip, player->GetTime(clip) + step);
        player->Sample();
        player->SetEnabled(clip, false);
        co_await engine::NextFrame();
    }
}
