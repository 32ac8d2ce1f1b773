// One panel of a page: shows and hides its scene object, playing its show or hide clip on real time so
// that panels still animate on pages that stop game time.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/widgets/clip_player.h"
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

    void SetVisible(bool visible, bool immediate);
    void Play(const std::string& clip);
    void PlayClip(const std::string& clip);
    engine::Routine PlayClipRoutine(std::string clip);
    void UpdateGold();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool _isPlaying = false;
};
