// The notice over the board when a board left without a pair has been shuffled for a swap: without it
// the tiles change and a swap goes, unexplained.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "ui/event_payload.h"

class NoticeToast;

class ShuffleNotice : public engine::Component {
public:
    static constexpr const char* kText = "No pair was left, so the board was shuffled. One swap spent.";

    engine::Ref<NoticeToast> toast;

    void OnBoardShuffled(engine::Component* sender, const EventPayload& payload);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

namespace scene {

// Builds the notice as the last child of the board, so it is drawn over the tiles and goes with the page.
void BuildShuffleNotice(engine::GameObject* board);

}  // namespace scene
