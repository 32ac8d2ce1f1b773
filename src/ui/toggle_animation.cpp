// The mute toggle's picture and click.
#include "ui/toggle_animation.h"

#include "audio/audio_manager.h"

void ToggleAnimation::OnEnable() { UpdateSprite(); }

void ToggleAnimation::UpdateSprite() {
    if (!targetImage) return;
    targetImage->overrideSprite = AudioManager::Instance()->IsMute() ? deactiveSprite : activeSprite;
}

// From a partly muted state (one volume at 0) a click mutes both.
void ToggleAnimation::OnClick() {
    AudioManager* audio = AudioManager::Instance();
    audio->Mute(!audio->IsMute());
    UpdateSprite();
}
