// One panel of a page: shows and hides its scene object, playing its show or hide clip on real time so
// that panels still animate on pages that stop game time. A panel that is playing its hide clip is on
// its way out: it takes no taps (they reach what lies behind it), and a request to show it again wins.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/widgets/clip_player.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"

class UIPanel : public engine::Component {
public:
    engine::Ref<engine::Text> goldText;  // when present, shows the player's gold
    bool freez = false;                  // while true, a page change does not hide this panel
    std::string hide;                    // hide clip name; empty means none
    std::string show;                    // show clip name; empty means none
    std::string currentClip;             // the clip chosen by the last visibility change
    engine::Ref<engine::ClipPlayer> anim;

    bool isPlaying() const { return _isPlaying; }
    // True while the hide clip plays: the panel is still drawn but no longer answers taps.
    bool isHiding() const { return _isHiding; }

    void SetVisible(bool visible, bool immediate);
    void Play(const std::string& clip);
    void PlayClip(const std::string& clip);
    engine::Routine PlayClipRoutine(std::string clip);
    void UpdateGold();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartHiding();
    void StopHiding();
    void CancelHide();
    void SampleShownPose();

    bool _isPlaying = false;
    bool _isHiding = false;
    // The tap targets switched off for the hide clip, switched on again when it ends or is cancelled.
    std::vector<engine::Ref<engine::Graphic>> _mutedTargets;
};
