// The modal box: opening it as a message or a question, and running the chosen continuation once.
#include "ui/dialog_message.h"

#include "engine/game_object.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& value) {
    if (label) label->text = value;
}
// A continuation runs at most once: it is taken out of its slot before it runs, so a second press
// queued in the same frame cannot grant a reward twice, and the action may reopen the dialog.
void RunOnce(DialogMessage::Action& slot) {
    DialogMessage::Action action = std::move(slot);
    slot = nullptr;
    if (action) action();
}
}  // namespace

void DialogMessage::OpenDialog(const std::string& title, const std::string& message, Action ok) {
    SetActive(dialogPanel, true);
    SetLabel(tileText, title);
    SetLabel(messageText, message);
    okAction = std::move(ok);
    cancelAction = nullptr;
    SetActive(yesObj, false);
    SetActive(noObj, false);
    SetActive(okObj, true);
}

void DialogMessage::OpenDialog(const std::string& title, const std::string& message, const std::string& no,
                               const std::string& yes, Action ok, Action cancel) {
    SetActive(dialogPanel, true);
    SetLabel(tileText, title);
    SetLabel(messageText, message);
    SetLabel(noText, no);
    SetLabel(yesText, yes);
    okAction = std::move(ok);
    cancelAction = std::move(cancel);
    SetActive(yesObj, true);
    SetActive(noObj, true);
    SetActive(okObj, false);
}

void DialogMessage::OnPressOkButton() {
    SetActive(dialogPanel, false);
    cancelAction = nullptr;
    RunOnce(okAction);
}

void DialogMessage::OnPressCancelButton() {
    SetActive(dialogPanel, false);
    okAction = nullptr;
    RunOnce(cancelAction);
}

void DialogMessage::OnPressCloseButton() { OnPressCancelButton(); }
