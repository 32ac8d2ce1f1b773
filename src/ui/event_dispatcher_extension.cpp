// The component-first forms of the event bus operations.
#include "ui/event_dispatcher_extension.h"

// The component goes unused, so registering the same callback twice, even for different
// components, makes it run twice per post.
void EventDispatcherExtension::RegisterListener(engine::Component*, EventID eventID, const ListenerCallback& callback) {
    EventDispatcher::RegisterListener(eventID, callback);
}

void EventDispatcherExtension::RemoveListener(engine::Component*, EventID eventID, const ListenerCallback& callback) {
    EventDispatcher::RemoveListener(eventID, callback);
}

void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID, const EventPayload& payload) {
    EventDispatcher::PostEvent(eventID, sender, payload);
}

// Listeners still receive a payload, an empty one: calling AsInt or AsFloat on it throws, and the
// bus then drops that listener.
void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID) {
    EventDispatcher::PostEvent(eventID, sender, EventPayload());
}
