// The back key binder. The click goes straight to the button's listeners, whether or not the button
// is interactable, as the key stands for the button itself.
#include "ui/android_back_button.h"

#include "engine/game_object.h"  // GetComponent's body
#include "engine/input.h"
#include "engine/time.h"

void AndroidBackButton::Awake() { button = GetComponent<engine::Button>(); }

void AndroidBackButton::OnEnable() { enabledFrame_ = engine::Time::frameCount(); }

void AndroidBackButton::Update() {
    if (!button || !engine::Input::GetKeyDown(engine::Key::Escape)) return;
    if (engine::Time::frameCount() == enabledFrame_) return;
    button->onClick.Invoke();
}
