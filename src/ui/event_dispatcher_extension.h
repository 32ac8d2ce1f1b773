// The event bus as components use it: the calling component comes first and is the sender of its posts.
#pragma once

#include "common/event_id.h"
#include "engine/component.h"
#include "ui/event_dispatcher.h"

class EventDispatcherExtension {
public:
    // The sender is not stored; the callback alone identifies the listener.
    static void RegisterListener(engine::Component* sender, EventID eventID, const ListenerCallback& callback);
    static void RemoveListener(engine::Component* sender, EventID eventID, const ListenerCallback& callback);
    static void PostEvent(engine::Component* sender, EventID eventID, const EventPayload& payload);
    static void PostEvent(engine::Component* sender, EventID eventID);
};
