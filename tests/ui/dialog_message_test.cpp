// The modal box: the message and question forms with their controls and labels, which callbacks each
// opening keeps, closing before the callback runs (so a callback can chain the next dialog), and an
// opening answered once only.
#include "ui/dialog_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "support/headless_world.h"

using engine::GameObject;

namespace {

// Drives a DialogMessage through its openings and its button handlers, over a small panel tree
// wired by hand, and logs in ran which callbacks fired. Note makes a callback that appends its
// word, and Question opens the two-answer form with one such callback on each side. A test opens,
// presses a handler and compares ran and the panel's state with what that opening should give. No
// opening or press clears ran, so a test that judges a second round clears it first.
class DialogMessageTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    DialogMessage* dialog = nullptr;
    GameObject* panel = nullptr;
    std::vector<std::string> ran;

    void SetUp() override {
        GameObject* root = GameObject::Create("Dialog");
        dialog = root->AddComponent<DialogMessage>();
        panel = GameObject::Create("DialogPanel", root);
        // The component sits on the root, above the panel, so switching the panel off hides the
        // box without switching off the object that owns the dialog.
        dialog->dialogPanel = panel;
        dialog->tileText = Label("Title");
        dialog->messageText = Label("Message");
        dialog->noText = Label("NoLabel");
        dialog->yesText = Label("YesLabel");
        dialog->okObj = GameObject::Create("Ok", panel);
        dialog->yesObj = GameObject::Create("Yes", panel);
        dialog->noObj = GameObject::Create("No", panel);
        // Starting hidden makes the later activeSelf checks prove that the opening itself switched
        // the panel on.
        panel->SetActive(false);
    }

    engine::Text* Label(const std::string& name) {
        return GameObject::Create(name, panel)->AddComponent<engine::Text>();
    }
    DialogMessage::Action Note(const std::string& what) {
        // The word is copied into the callback because the argument may be a temporary, gone long
        // before a button is pressed.
        return [this, what] { ran.push_back(what); };
    }
    void Question(const std::string& title = "Need a hint?") {
        // The labels go negative first ("No", "Watch") but the callbacks go positive first (yes,
        // then no); swapping either pair would still compile.
        dialog->OpenDialog(title, "Watch a video for 3 hints.", "No", "Watch", Note("yes"), Note("no"));
    }
};

TEST_F(DialogMessageTest, TheTwoFormsShowTheirControlsAndTexts) {
    Question();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->tileText->text, "Need a hint?");
    EXPECT_EQ(dialog->messageText->text, "Watch a video for 3 hints.");
    EXPECT_EQ(dialog->noText->text, "No");
    EXPECT_EQ(dialog->yesText->text, "Watch");
    EXPECT_TRUE(dialog->yesObj->activeSelf());
    EXPECT_TRUE(dialog->noObj->activeSelf());
    EXPECT_FALSE(dialog->okObj->activeSelf());

    dialog->OpenDialog("Watch video", "You got 3 hints.", Note("ok"));  // over the open question
    EXPECT_EQ(dialog->tileText->text, "Watch video");
    EXPECT_EQ(dialog->messageText->text, "You got 3 hints.");
    EXPECT_FALSE(dialog->yesObj->activeSelf());
    EXPECT_FALSE(dialog->noObj->activeSelf());
    EXPECT_TRUE(dialog->okObj->activeSelf());
    // A cancel callback left from the question would run if this message were closed, so the
    // message form has to empty it.
    EXPECT_FALSE(dialog->cancelAction);
    dialog->OnPressOkButton();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(ran, std::vector<std::string>{"ok"});
}

TEST_F(DialogMessageTest, EachControlRunsItsCallbackAfterTheBoxHasClosed) {
    struct Case {
        void (DialogMessage::*press)();
        std::string expected;
    };
    // The OK handler also answers yes, and closing the box counts as no, so three handlers share
    // two callbacks.
    const Case cases[] = {{&DialogMessage::OnPressOkButton, "yes"},
                          {&DialogMessage::OnPressCancelButton, "no"},
                          {&DialogMessage::OnPressCloseButton, "no"}};
    for (const Case& c : cases) {
        ran.clear();
        // Starts true so that a callback that never ran fails the check below as well.
        bool openWhileRunning = true;
        dialog->OpenDialog(
            "Q", "M", "No", "Yes", [&] { ran.push_back("yes"), openWhileRunning = dialog->isOpen(); },
            [&] { ran.push_back("no"), openWhileRunning = dialog->isOpen(); });
        (dialog->*c.press)();
        EXPECT_EQ(ran, std::vector<std::string>{c.expected});
        EXPECT_FALSE(openWhileRunning);
        EXPECT_FALSE(panel->activeSelf());
    }
}

TEST_F(DialogMessageTest, TheMessageFormAfterAQuestionClosesWithoutACallback) {
    Question();
    dialog->OpenDialog("Google Play Services", "No Internet", nullptr);
    dialog->OnPressCloseButton();
    // "no" would appear here if the close had reached the callback of the replaced question.
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DialogMessageTest, AQuestionWithoutACancelCallbackClosesSilently) {
    dialog->OpenDialog("Version Update", "Version 2.0 is available.", "Cancel", "Update", Note("update"), nullptr);
    // With nothing to call, the press must still close the panel.
    dialog->OnPressCancelButton();
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(panel->activeSelf());
    dialog->OpenDialog("Saved", "Done.", nullptr);
    dialog->OnPressOkButton();
    EXPECT_TRUE(ran.empty());
}

TEST_F(DialogMessageTest, ACallbackThatOpensTheDialogLeavesItOpenWithTheNewContent) {
    // The chain of an offer: a question, then (the video's reward) a message whose OK grants the hints.
    dialog->OpenDialog(
        "Need a hint?", "Watch a video.", "No", "Watch",
        [this] { dialog->OpenDialog("Watch video", "You got 3 hints.", Note("granted")); }, Note("declined"));
    // The running callback replaces okAction while it executes, so the press can't count on the
    // stored function staying the same during the call.
    dialog->OnPressOkButton();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(dialog->tileText->text, "Watch video");
    EXPECT_TRUE(dialog->okObj->activeSelf());
    EXPECT_FALSE(dialog->yesObj->activeSelf());
    // Neither "granted" nor "declined" yet: the press that opened the message must not answer it
    // too.
    EXPECT_TRUE(ran.empty());
    dialog->OnPressOkButton();
    EXPECT_EQ(ran, std::vector<std::string>{"granted"});
}

TEST_F(DialogMessageTest, AnOpeningIsAnsweredOnceThoughItsCallbacksStayStored) {
    Question();
    dialog->OnPressOkButton();
    // Both callbacks are still set at this point, so it is the closed state, not an empty
    // callback, that makes these presses do nothing.
    dialog->OnPressOkButton();      // a second tap in the same frame
    dialog->OnPressCancelButton();  // or a tap on the other answer
    EXPECT_EQ(ran, std::vector<std::string>{"yes"});
    EXPECT_TRUE(dialog->okAction);  // kept until the next opening replaces it
    EXPECT_TRUE(dialog->cancelAction);

    ran.clear();
    Question();  // a new opening answers afresh
    dialog->OnPressCloseButton();
    dialog->OnPressOkButton();
    EXPECT_EQ(ran, std::vector<std::string>{"no"});
}

}  // namespace
