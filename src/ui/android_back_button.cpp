// The back key binder. The click goes straight to the button's listeners, whether or not the button
// is interactable, as the key stands for the button itself.
#include "ui/android_back_button.h"

#include "engine/input.h"

void AndroidBackButton::Awake() { button = GetComponent<engine::Button>(); }

void AndroidBackButton::Update() {
    if (button && engine::Input::GetKeyDown(engine::Key::Escape)) button->onClick.Invoke();
}
