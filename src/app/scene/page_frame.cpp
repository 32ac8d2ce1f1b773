/*
 * Builds the frames that menu pages and cards are filled into, and the gate their controls go
 * through. MenuPanel and CardPanel make a full-screen root and attach a UIPanel to it, so backdrop
 * or dim, title and later children belong to one panel. OnPage wraps an action and judges at press
 * time whether it may run. BackControl applies that gate itself, while CardButton passes its
 * action on unchanged, so its callers wrap it.
 */
#include "app/scene/page_frame.h"

#include "app/scene/sound_toggle.h"
#include "app/scene/ui_kit.h"
#include "engine/time.h"
#include "ui/android_back_button.h"
#include "ui/dialog_message.h"
#include "ui/panel_setup.h"
#include "ui/ui_manager.h"

namespace scene {

UIPanel* MenuPanel(const std::string& name, engine::GameObject* canvas, const std::string& title) {
    engine::GameObject* object = MakeNode(name, canvas, {0, 0}, {1080, 1920});
    UIPanel* panel = panel_setup::AttachPanel(object);
    Anchored(MakePanel("Backdrop", object, {0, 0}, {1080, 1920}, palette::kBackdrop, engine::ImageShape::Rectangle),
             engine::Anchor::FillScreen)
        ->raycastTarget = false;
    Anchored(MakeLabel("Title", object, {0, 820}, {560, 130}, title, 84, palette::kPrimary), engine::Anchor::Top);
    return panel;
}

engine::GameObject* CardPanel(UIPanel** panel, const std::string& name, engine::GameObject* canvas,
                              const std::string& title, const std::string& subtitle, float height) {
    engine::GameObject* root = MakeNode(name, canvas, {0, 0}, {1080, 1920});
    *panel = panel_setup::AttachPanel(root);
    Anchored(MakePanel("Dim", root, {0, 0}, {1080, 1920}, palette::kDim, engine::ImageShape::Rectangle),
             engine::Anchor::FillScreen);
    engine::GameObject* card = MakePanel("Card", root, {0, 40}, {860, height}, palette::kCard)->gameObject();
    // Heights are measured from the card's centre, so the texts follow the top edge: a card 1180
    // high has its top at 590, the title at 480 and the subtitle at 390. An empty subtitle gets no
    // label.
    const float top = height * 0.5f;
    MakeLabel("Title", card, {0, top - 110}, {800, 130}, title, 80, palette::kPrimary);
    if (!subtitle.empty()) MakeLabel("Subtitle", card, {0, top - 200}, {800, 80}, subtitle, 46, palette::kInk);
    return card;
}

engine::Button* CardButton(const std::string& name, engine::GameObject* card, float y, const std::string& label,
                           engine::Color color, std::function<void()> onClick) {
    engine::Button* button = MakeButton(name, card, {0, y}, {560, 150}, label, color, std::move(onClick));
    AddPressAnimation(button);
    return button;
}

std::function<void()> OnPage(const std::string& page, std::function<void()> action) {
    // The page name is copied into the closure because the action runs long after the caller's
    // string may be gone.
    return [page, action = std::move(action)] {
        // The manager is looked up at press time, not when wrapping: BuildPages adds the UIManager
        // only after the panels with these controls are built.
        UIManager* manager = UIManager::Instance();
        if (manager->GetCurrentPage() != page) return;
        // A page that came up in this frame was not on screen when the finger or the key came down.
        if (manager->currentPageFrame() == engine::Time::frameCount()) return;
        // HasInstance is asked first, so Instance is not called when there is no dialog.
        if (DialogMessage::HasInstance() && DialogMessage::Instance()->openDuringThisFrame()) return;
        action();
    };
}

engine::GameObject* BackControl(const std::string& name, engine::GameObject* parent, const std::string& page,
                                std::function<void()> onBack, const std::string& label) {
    engine::Button* button = MakeButton(name, parent, {-400, 820}, {220, 130}, label, palette::kSecondary,
                                        OnPage(page, std::move(onBack)), 52);
    AddPressAnimation(button);
    TakesBackKey(button);
    return Anchored(button->gameObject(), engine::Anchor::Top);
}

void TakesBackKey(engine::Button* button) { button->gameObject()->AddComponent<AndroidBackButton>(); }

}  // namespace scene
