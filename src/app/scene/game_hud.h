// The bar above the board: level number, score and the time left, kept up to date from the event bus.
#pragma once

#include "common/event_id.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/event_payload.h"

// Listens only while enabled, so an event sent while it is disabled is not shown afterwards unless
// it is sent again.
class GameHud : public engine::Component {
public:
    // The widgets are assigned from outside, and each may be left unset on its own: the others
    // still update.
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::Text> swapText;
    engine::Ref<engine::Image> timeBar;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Subscription {
        EventID id;
        void (GameHud::*handler)(engine::Component*, const EventPayload&);
    };
    // A new counter needs a row here as well as its handler; without the row the handler is never
    // registered.
    static const Subscription kSubscriptions[];

    void OnLevel(engine::Component* sender, const EventPayload& payload);
    void OnScore(engine::Component* sender, const EventPayload& payload);
    void OnTime(engine::Component* sender, const EventPayload& payload);
    void OnHint(engine::Component* sender, const EventPayload& payload);
    void OnSwap(engine::Component* sender, const EventPayload& payload);
};
