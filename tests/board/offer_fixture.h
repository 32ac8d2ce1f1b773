// A level in play with what the dead-board rules reach: the modal box with real yes, no and OK
// controls, the ad controller, the hint and shuffle controls of the game page, and a record of the
// hint and swap counts the board posts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board_fixture.h"
#include "common/event_id.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "play/play_fixture.h"
#include "progress/game_data_mgr.h"
#include "services/ad_assistant.h"
#include "ui/dialog_message.h"
#include "ui/event_dispatcher.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/listener_callback.h"

namespace board_testing {

class OfferFixture : public play_test::PlayFixture {
protected:
    DialogMessage* dialog = nullptr;
    AdAssistant* ads = nullptr;
    engine::GameObject* hintControl = nullptr;
    engine::GameObject* shuffleControl = nullptr;
    std::vector<int> postedHints;
    std::vector<int> postedSwaps;

    void SetUp() override {
        PlayFixture::SetUp();
        ads = engine::GameObject::Create("Ads")->AddComponent<AdAssistant>();
        engine::Ref<GameController> target = board;
        hintControl = Control("HintControl", {-300, -800}, [target] {
            if (target) target->Hint();
        });
        shuffleControl = Control("ShuffleControl", {300, -800}, [target] {
            if (target) target->Swap();
        });
        BuildDialog();  // last, so it is drawn over the board and takes the taps it covers
        Listen(EventID::UpdateHint, postedHints);
        Listen(EventID::UpdateSwap, postedSwaps);
    }
    // The recording listeners write into this fixture: none may outlive it.
    void TearDown() override {
        for (const auto& [id, callback] : listeners_) EventDispatcher::RemoveListener(id, callback);
        listeners_.clear();
    }

    // A 2 x 3 board that is dead once its top pair has gone: the two pairs left stand crossed.
    void StartCrossedLevel(int swaps, bool online = true) {
        GameDataMgr::SetSwap(swaps);
        SetOnline(online);
        StartLevel({"AA", "BC", "CB"}, MoveMode::Idle);
        mgr->timePlay = mgr->timeCurrent = 1000.0f;  // no time-up unless a test asks for it
        postedSwaps.clear();
        postedHints.clear();
    }
    // Removes the top pair and lets the map rebuild and the dead-board test run.
    void RemoveTopPair() {
        TapTile(1, 3);
        TapTile(2, 3);
        w.Advance(0.2);
    }

    void SetOnline(bool online) {
        w.device().reachability = online ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
                                         : engine::NetworkReachability::NotReachable;
    }

    bool DialogOpen() const { return dialog->dialogPanel->activeSelf(); }
    std::string Title() const { return dialog->tileText->text; }
    std::string Message() const { return dialog->messageText->text; }
    std::string NoLabel() const { return dialog->noText->text; }
    std::string YesLabel() const { return dialog->yesText->text; }
    bool AskingYesOrNo() const { return dialog->yesObj->activeSelf() && dialog->noObj->activeSelf(); }
    bool ShowingOk() const { return dialog->okObj->activeSelf() && !dialog->yesObj->activeSelf(); }

    // The player's answers, with time for the box to close before its continuation runs.
    void TapYes() { TapAndSettle(dialog->yesObj.get()); }
    void TapNo() { TapAndSettle(dialog->noObj.get()); }
    void TapOk() { TapAndSettle(dialog->okObj.get()); }
    void TapAndSettle(engine::GameObject* control) {
        w.Tap(control);
        w.Advance(0.5);
    }

    // What the ads SDK does when the player has watched the video to the end: the stored reward runs once.
    void EarnReward() {
        ASSERT_TRUE(ads->callBackRewardedAd) << "no reward continuation stored";
        auto reward = std::move(ads->callBackRewardedAd);
        ads->callBackRewardedAd = nullptr;
        reward();
        w.Step(1);
    }

    // Lost exactly once: stopped, with one "failed" sound.
    bool LevelLostOnce() { return !mgr->isPlay && Fired("failed") == 1; }

    // Tiles whose background blinks as a hint.
    std::vector<CellItem*> Blinking() const {
        std::vector<CellItem*> out;
        for (const auto& ref : board->cellItems)
            if (engine::Tweens::CountTweensOf(ref->backgroundImage.get()) > 0) out.push_back(ref.get());
        return out;
    }

private:
    engine::GameObject* Control(const std::string& name, engine::Vec2 at, std::function<void()> onClick) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform.localPosition = engine::Vec3(at);
        go->transform.sizeDelta = {240, 120};
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
        return go;
    }

    engine::Text* Label(const std::string& name, engine::GameObject* parent) {
        return engine::GameObject::Create(name, parent)->AddComponent<engine::Text>();
    }

    engine::GameObject* Choice(const std::string& name, engine::GameObject* parent, engine::Vec2 at, bool yes) {
        engine::Ref<DialogMessage> box = dialog;
        engine::GameObject* go = Control(name, at, [box, yes] {
            if (!box) return;
            if (yes)
                box->OnPressOkButton();
            else
                box->OnPressCancelButton();
        });
        go->SetParent(parent);
        go->transform.localPosition = engine::Vec3(at);
        return go;
    }

    void BuildDialog() {
        engine::GameObject* root = engine::GameObject::Create("DialogMessage");
        root->transform.sizeDelta = {1080, 1920};
        dialog = root->AddComponent<DialogMessage>();
        engine::GameObject* panel = engine::GameObject::Create("DialogPanel", root);
        panel->transform.sizeDelta = {1080, 1920};
        dialog->dialogPanel = panel;
        dialog->tileText = Label("Title", panel);
        dialog->messageText = Label("Message", panel);
        dialog->yesObj = Choice("Yes", panel, {-200, 0}, true);
        dialog->noObj = Choice("No", panel, {200, 0}, false);
        dialog->okObj = Choice("Ok", panel, {0, -200}, true);
        dialog->yesText = Label("Label", dialog->yesObj.get());
        dialog->noText = Label("Label", dialog->noObj.get());
        panel->SetActive(false);
    }

    void Listen(EventID id, std::vector<int>& into) {
        const ListenerCallback callback =
            ListenerCallback::FromFunction([&into](engine::Component*, const EventPayload& payload) {
                into.push_back(payload.AsInt());
            });
        EventDispatcherExtension::RegisterListener(board, id, callback);
        listeners_.emplace_back(id, callback);
    }
    std::vector<std::pair<EventID, ListenerCallback>> listeners_;
};

}  // namespace board_testing
