// The event bus: a process-wide table from event id to its listeners, in order of registration.
// An id has an entry only while its list holds a listener. Problems are logged as warnings, never raised.
#pragma once

#include <map>
#include <vector>

#include "common/event_id.h"
#include "engine/component.h"
#include "ui/event_payload.h"
#include "ui/listener_callback.h"

class EventDispatcher {
public:
    static void RegisterListener(EventID eventID, const ListenerCallback& callback);
    static void PostEvent(EventID eventID, engine::Component* sender, const EventPayload& payload);
    static void RemoveListener(EventID eventID, const ListenerCallback& callback);
    static void RemoveRedundancies();
    static void ClearAllListener();

    // For tests and tools: whether the id has an entry, and how many listeners it holds.
    static bool HasEntry(EventID eventID);
    static int ListenerCount(EventID eventID);

private:
    using ListenerMap = std::map<EventID, std::vector<ListenerCallback>>;
    // Process-wide: the listeners of every event, registered by the game's components as they are
    // enabled (the pages, the board, the play controller, the shop) and removed as they go. Made empty on
    // first use and kept for the whole process, past the end of main and every static; the headless world
    // fixture empties it at its start.
    static ListenerMap& _listenersDict();
};
