#include "app/scene/dialog_layout.h"

#include <functional>

#include "app/scene/ui_kit.h"
#include "engine/widgets/accessible_label.h"
#include "ui/android_back_button.h"
#include "ui/dialog_message.h"

namespace scene {

namespace {
constexpr engine::Vec2 kCanvas{1080, 1920};
constexpr engine::Vec2 kBox{900, 720};
DialogMessage* Dialog() { return DialogMessage::Instance(); }

// A control of the box, which answers only once the box has settled on screen.
std::function<void()> Answer(void (DialogMessage::*press)()) {
    return [press] {
        if (!Dialog()->settling()) (Dialog()->*press)();
    };
}
}  // namespace

void BuildDialog() {
    engine::GameObject* root = MakeNode("Dialog", nullptr, {0, 0}, kCanvas);
    auto* dialog = root->AddComponent<DialogMessage>();

    engine::GameObject* panel = MakeNode("DialogPanel", root, {0, 0}, kCanvas);
    // The dimmed screen takes every tap that misses the box, so nothing behind an open dialog reacts.
    Anchored(MakePanel("Dim", panel, {0, 0}, kCanvas, palette::kDim, engine::ImageShape::Rectangle),
             engine::Anchor::FillScreen);
    engine::GameObject* box = MakePanel("Box", panel, {0, 0}, kBox, palette::kCard)->gameObject();
    dialog->tileText = MakeLabel("Title", box, {0, 245}, {640, 110}, "", 52, palette::kPrimary);
    dialog->messageText = MakeLabel("Message", box, {0, 50}, {780, 240}, "", 46, palette::kInk);

    const engine::Vec2 control{340, 150};
    dialog->okObj = MakeButton("OkButton", box, {0, -225}, {460, 150}, "OK", palette::kPrimary,
                               Answer(&DialogMessage::OnPressOkButton))
                        ->gameObject();
    engine::Button* no = MakeButton("NoButton", box, {-200, -225}, control, "No", palette::kSecondary,
                                    Answer(&DialogMessage::OnPressCancelButton));
    engine::Button* yes = MakeButton("YesButton", box, {200, -225}, control, "Yes", palette::kPrimary,
                                     Answer(&DialogMessage::OnPressOkButton));
    dialog->noObj = no->gameObject();
    dialog->yesObj = yes->gameObject();
    dialog->noText = no->gameObject()->GetComponentInChildren<engine::Text>();
    dialog->yesText = yes->gameObject()->GetComponentInChildren<engine::Text>();
    // The back key closes the box as its close control does (the pages' back controls stand aside).
    MakeButton("CloseButton", box, {kBox.x * 0.5f - 70, kBox.y * 0.5f - 70}, {112, 112}, "X", palette::kInk,
               Answer(&DialogMessage::OnPressCloseButton), 48)
        ->gameObject()
        ->AddComponent<AndroidBackButton>()
        ->gameObject()
        ->AddComponent<engine::AccessibleLabel>()
        ->text = "Close";
    auto* readOut = panel->AddComponent<engine::AccessibleDialog>();
    readOut->title = dialog->tileText;
    readOut->message = dialog->messageText;

    dialog->dialogPanel = panel;
    panel->SetActive(false);
}

}  // namespace scene
