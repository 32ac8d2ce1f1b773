// The modal box: opening it as a message or a question, and closing it before the chosen callback runs.
#include "ui/dialog_message.h"

#include <memory>

#include "engine/game_object.h"
#include "engine/time.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& value) {
    if (label) label->text = value;
}

// Binds an opening's callbacks to one shared answer: the first of them to run uses it up, so a second
// tap that lands in the same frame, or a stray call, cannot grant a reward twice or answer both ways.
// The callback is released as it runs.
DialogMessage::Action Answer(const std::shared_ptr<bool>& answered, DialogMessage::Action action) {
    if (!action) return nullptr;
    auto held = std::make_shared<DialogMessage::Action>(std::move(action));
    return [answered, held] {
        if (*answered || !*held) return;
        *answered = true;
        DialogMessage::Action run = std::move(*held);
        *held = nullptr;
        run();
    };
}

// The stored callback may open the dialog again, replacing itself while it runs: run a copy.
void Run(const DialogMessage::Action& stored) {
    DialogMessage::Action copy = stored;
    if (copy) copy();
}

}  // namespace

void DialogMessage::Show(const std::string& title, const std::string& message, bool question) {
    ++openings_;
    openedAt_ = engine::Time::realtimeSinceStartup();
    SetActive(dialogPanel, true);
    SetLabel(tileText, title);
    SetLabel(messageText, message);
    SetActive(yesObj, question);
    SetActive(noObj, question);
    SetActive(okObj, !question);
}

void DialogMessage::OpenDialog(const std::string& title, const std::string& message, Action ok) {
    Show(title, message, false);
    okAction = Answer(std::make_shared<bool>(false), std::move(ok));
    cancelAction = nullptr;
}

void DialogMessage::OpenDialog(const std::string& title, const std::string& message, const std::string& no,
                               const std::string& yes, Action ok, Action cancel) {
    SetLabel(noText, no);
    SetLabel(yesText, yes);
    Show(title, message, true);
    auto answered = std::make_shared<bool>(false);
    okAction = Answer(answered, std::move(ok));
    cancelAction = Answer(answered, std::move(cancel));
}

void DialogMessage::OpenRewardDialog(const std::string& title, const std::string& message, Action grant) {
    Show(title, message, false);
    okAction = Answer(std::make_shared<bool>(false), std::move(grant));
    cancelAction = okAction;  // one shared answer: whichever way the box closes, it pays once
}

void DialogMessage::Withdraw() {
    Close();
    okAction = nullptr;
    cancelAction = nullptr;
}

bool DialogMessage::openDuringThisFrame() const { return isOpen() || closedFrame_ == engine::Time::frameCount(); }

void DialogMessage::Close() {
    if (isOpen()) closedFrame_ = engine::Time::frameCount();
    SetActive(dialogPanel, false);
}

bool DialogMessage::settling() const {
    return isOpen() && engine::Time::realtimeSinceStartup() - openedAt_ < kSettleSeconds;
}

void DialogMessage::OnPressOkButton() {
    Close();
    Run(okAction);
}

void DialogMessage::OnPressCancelButton() {
    Close();
    Run(cancelAction);
}

void DialogMessage::OnPressCloseButton() { OnPressCancelButton(); }
