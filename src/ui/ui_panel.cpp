// One panel of a page: its visibility changes and the show and hide clips it plays on real time.
#include "ui/ui_panel.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"
#include "progress/game_data_mgr.h"
#include "ui/number_text.h"

void UIPanel::Awake() {
    if (!anim) anim = GetComponent<engine::ClipPlayer>();
}

void UIPanel::OnEnable() {
    UpdateGold();
    freez = false;
}

void UIPanel::OnDisable() {
    // Deactivation stops this panel's routines wherever they were: nothing of a clip stays pending.
    _isPlaying = false;
    StopHiding();
}

void UIPanel::UpdateGold() {
    if (goldText) goldText->text = CompactNumber(GameDataMgr::Gold());
}

void UIPanel::SetVisible(bool visible, bool immediate) {
    engine::GameObject* go = gameObject();
    if (visible && _isHiding) {
        // Still active while its hide clip plays, but on its way out: a page that wants it must get it.
        CancelHide();
    } else if (visible == go->activeSelf()) {
        // Only the panel's own flag counts.
        return;
    }
    currentClip.clear();
    if (visible) {
        go->SetActive(true);
        if (show.empty()) {
            SampleShownPose();
            return;
        }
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
        SampleShownPose();
    } else {
        go->SetActive(false);
    }
}

void UIPanel::SampleShownPose() {
    // The pose a finished show leaves (or, without a show clip, the pose the hide clip starts from), so
    // that a panel shown without playing its clip is not left faded out by an earlier hide.
    engine::ClipPlayer* player = anim.get();
    if (!player) return;
    const std::string& clip = !show.empty() ? show : hide;
    if (clip.empty() || !player->Find(clip)) return;
    const bool wasEnabled = player->IsEnabled(clip);
    player->SetTime(clip, clip == show ? player->Length(clip) : 0.0f);
    player->SetEnabled(clip, true);
    player->Sample();
    player->SetEnabled(clip, wasEnabled);
}

void UIPanel::CancelHide() {
    StopAllRoutines();
    _isPlaying = false;
    StopHiding();
}

void UIPanel::StartHiding() {
    StopHiding();
    _isHiding = true;
    for (engine::Graphic* g : GetComponentsInChildren<engine::Graphic>()) {
        if (!g->raycastTarget) continue;
        g->raycastTarget = false;
        _mutedTargets.emplace_back(g);
    }
}

void UIPanel::StopHiding() {
    for (const auto& ref : _mutedTargets)
        if (engine::Graphic* g = ref.get()) g->raycastTarget = true;
    _mutedTargets.clear();
    _isHiding = false;
}

void UIPanel::Play(const std::string& clip) { StartRoutine(PlayClipRoutine(clip)); }

void UIPanel::PlayClip(const std::string& clip) {
    if (!_isPlaying) Play(clip);
}

engine::Routine UIPanel::PlayClipRoutine(std::string clip) {
    _isPlaying = true;
    const bool hiding = !clip.empty() && clip == hide;
    if (hiding) StartHiding();
    if (anim) {
        anim->Play(clip);
        anim->SetTime(clip, 0.0f);
    }
    for (;;) {
        // A missing player or clip has length 0 and ends at once.
        engine::ClipPlayer* player = anim.get();
        if (!player || player->GetTime(clip) >= player->Length(clip)) {
            _isPlaying = false;
            if (hiding) gameObject()->SetActive(false);  // which also gives the panel its taps back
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
