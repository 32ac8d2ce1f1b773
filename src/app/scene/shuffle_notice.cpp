/*
 * Shows a fixed text on a toast whenever the board-shuffled event arrives. The builder puts the
 * toast and its listener on one node and the visible box beneath it; the listener is registered on
 * enable and removed on disable.
 */
#include "app/scene/shuffle_notice.h"

#include "app/scene/notice_toast.h"
#include "app/scene/ui_kit.h"
#include "engine/game_object.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/listener_callback.h"

void ShuffleNotice::OnBoardShuffled(engine::Component*, const EventPayload&) {
    if (NoticeToast* box = toast.get()) box->Show(kText);
}

void ShuffleNotice::OnEnable() {
    EventDispatcherExtension::RegisterListener(this, EventID::BoardShuffled,
                                               ListenerCallback::Bind(this, &ShuffleNotice::OnBoardShuffled));
}

void ShuffleNotice::OnDisable() {
    // Passes a fresh binding, so it has to name the same object, event and method as the
    // registration.
    EventDispatcherExtension::RemoveListener(this, EventID::BoardShuffled,
                                             ListenerCallback::Bind(this, &ShuffleNotice::OnBoardShuffled));
}

namespace scene {

void BuildShuffleNotice(engine::GameObject* board) {
    engine::GameObject* node = MakeNode("ShuffleNotice", board, {0, 0}, {900, 200});
    auto* toast = node->AddComponent<NoticeToast>();
    engine::Image* back = MakePanel("ShuffleNoticeBox", node, {0, 0}, {900, 200}, palette::kInk,
                                    engine::ImageShape::RoundedRectangle, 36.0f);
    back->raycastTarget = false;  // the tiles under it still take their taps
    engine::Text* label =
        MakeLabel("ShuffleNoticeText", back->gameObject(), {0, 0}, {840, 170}, "", 42, palette::kWhite);
    toast->box = back->gameObject();
    toast->label = label;
    // Hides the box alone: the node above it carries the toast and the listener.
    back->gameObject()->SetActive(false);
    node->AddComponent<ShuffleNotice>()->toast = toast;
}

}  // namespace scene
