#include "app/scene/page_frame.h"

#include "app/scene/sound_toggle.h"
#include "app/scene/ui_kit.h"
#include "ui/android_back_button.h"
#include "ui/panel_setup.h"
#include "ui/ui_manager.h"

namespace scene {

UIPanel* MenuPanel(const std::string& name, engine::GameObject* canvas, const std::string& title) {
    engine::GameObject* object = MakeNode(name, canvas, {0, 0}, {1080, 1920});
    UIPanel* panel = panel_setup::MakePanel(object);
    MakePanel("Backdrop", object, {0, 0}, {1080, 1920}, palette::kBackdrop, engine::ImageShape::Rectangle)
        ->raycastTarget = false;
    MakeLabel("Title", object, {0, 820}, {560, 130}, title, 84, palette::kPrimary);
    return panel;
}

std::function<void()> OnPage(const std::string& page, std::function<void()> action) {
    return [page, action = std::move(action)] {
        if (UIManager::Instance()->GetCurrentPage() == page) action();
    };
}

engine::GameObject* BackControl(const std::string& name, engine::GameObject* parent, const std::string& page,
                                std::function<void()> onBack) {
    engine::Button* button = MakeButton(name, parent, {-400, 820}, {220, 130}, "Back", palette::kSecondary,
                                        OnPage(page, std::move(onBack)), 52);
    AddPressAnimation(button);
    button->gameObject()->AddComponent<AndroidBackButton>();
    return button->gameObject();
}

}  // namespace scene
