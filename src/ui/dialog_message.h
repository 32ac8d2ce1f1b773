// The game's one modal box: a message with an OK control, or a question with a yes and a no control,
// each carrying the caller's continuation. The box closes before a continuation runs, so a continuation
// may open the box again at once (a question, then a video, then a thank-you message).
#pragma once

#include <functional>
#include <string>

#include "common/singleton_component.h"
#include "engine/object.h"
#include "engine/widgets/text.h"

class DialogMessage : public SingletonComponent<DialogMessage> {
public:
    static const char* TypeName() { return "DialogMessage"; }
    using Action = std::function<void()>;

    engine::Ref<engine::Text> tileText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> noText;
    engine::Ref<engine::Text> yesText;
    engine::Ref<engine::GameObject> dialogPanel;  // active while the dialog is open
    engine::Ref<engine::GameObject> okObj;
    engine::Ref<engine::GameObject> yesObj;
    engine::Ref<engine::GameObject> noObj;
    // The callbacks of the last opening. They stay stored after an answer until the next opening
    // replaces them, but one opening is answered once: whichever runs first, neither runs again.
    Action okAction;
    Action cancelAction;

    // The message form: one OK control; closing it runs nothing.
    void OpenDialog(const std::string& title, const std::string& message, Action ok);
    // The question form: yes runs ok, no (or the close control) runs cancel.
    void OpenDialog(const std::string& title, const std::string& message, const std::string& no, const std::string& yes,
                    Action ok, Action cancel);
    // The message form for news that is already the player's, such as an earned reward: the box says
    // so, so OK, the close control and the back key all run grant, once.
    void OpenRewardDialog(const std::string& title, const std::string& message, Action grant);
    // Closes the box without an answer: neither callback of this opening runs, now or later.
    void Withdraw();
    // Counts the openings, so a caller can tell whether the box still shows the one it opened.
    unsigned openingId() const { return openings_; }
    void OnPressOkButton();      // the OK and the yes control
    void OnPressCancelButton();  // the no control
    void OnPressCloseButton();   // the box's close control: the same as no

    bool isOpen() const { return dialogPanel && dialogPanel->activeSelf(); }
    // Open now or answered during this frame: a back key press that closes the box is used up by it,
    // and the page behind does not act on the same press.
    bool openDuringThisFrame() const;

    // A box that has just opened takes no tap on its controls for a moment (real seconds): the quick taps of
    // a burst on the control that opened it (Buy, pressed three times) land on the box's own controls, and
    // would answer it unseen and press that control again behind it.
    static constexpr double kSettleSeconds = 0.25;
    bool settling() const;

private:
    unsigned long long closedFrame_ = ~0ull;
    double openedAt_ = 0;
    unsigned openings_ = 0;
    void Show(const std::string& title, const std::string& message, bool question);
    void Close();
};
