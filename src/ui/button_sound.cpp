// The effects toggle's binder.
#include "ui/button_sound.h"

#include "audio/audio_manager.h"
#include "engine/game_object.h"
#include "engine/widgets/button.h"

const std::function<void()>& ButtonSound::ClickSound() {
    static const std::function<void()> handler = [] { AudioManager::Instance()->Shot("button"); };
    return handler;
}

void ButtonSound::Awake() {
    toggle = GetComponent<engine::Toggle>();
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(ClickSound());
}

// Set without telling the toggle's listeners: showing the stored volume changes nothing.
void ButtonSound::OnEnable() {
    if (toggle) toggle->SetIsOn(AudioManager::Instance()->sfxVolume() == 0.0f, false);
}
