// The music toggle's binder.
#include "ui/button_music.h"

#include "audio/audio_manager.h"
#include "engine/game_object.h"
#include "engine/widgets/button.h"

const std::function<void()>& ButtonMusic::ClickSound() {
    static const std::function<void()> handler = [] { AudioManager::Instance()->Shot("button"); };
    return handler;
}

void ButtonMusic::Awake() {
    toggle = GetComponent<engine::Toggle>();
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(ClickSound());
}

// Set without telling the toggle's listeners: showing the stored volume changes nothing.
void ButtonMusic::OnEnable() {
    if (toggle) toggle->SetIsOn(AudioManager::Instance()->musicVolume() == 0.0f, false);
}
