// The event bus table and its operations; every problem is a warning in the log.
#include "ui/event_dispatcher.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "engine/log.h"

EventDispatcher::ListenerMap& EventDispatcher::_listenersDict() {
    // Never destroyed: a world that outlives main (a static one, destroyed at exit in any order with this
    // table) still removes its listeners in its objects' last callbacks, and must find the table whole.
    static ListenerMap* const map = new ListenerMap;
    return *map;
}

void EventDispatcher::RegisterListener(EventID eventID, const ListenerCallback& callback) {
    _listenersDict()[eventID].push_back(callback);
}

namespace {
// Drops a listener that failed during a post. The failing call may itself have changed the list, so the
// slot is checked before it is erased; the entry goes when its list empties.
void DropFailed(std::map<EventID, std::vector<ListenerCallback>>& map, EventID eventID, size_t index,
                const ListenerCallback& failed) {
    auto it = map.find(eventID);
    if (it == map.end()) return;
    auto& list = it->second;
    if (index < list.size() && list[index] == failed) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (auto found = std::find(list.begin(), list.end(), failed); found != list.end()) {
        list.erase(found);
    }
    if (list.empty()) map.erase(it);
}
}  // namespace

void EventDispatcher::PostEvent(EventID eventID, engine::Component* sender, const EventPayload& payload) {
    ListenerMap& map = _listenersDict();
    auto entry = map.find(eventID);
    if (entry == map.end()) {
        engine::Log::Warning("PostEvent, event : " + EventIDName(eventID) + ", no listener for this event");
        return;
    }
    // The count is fixed now: a listener registered during this post is first called by the next one.
    long count = static_cast<long>(entry->second.size());
    for (long index = 0; index < count; ++index) {
        // A listener may post, register or remove; look the list up again and copy the callback out.
        auto it = map.find(eventID);
        if (it == map.end() || index >= static_cast<long>(it->second.size())) break;
        ListenerCallback callback = it->second[static_cast<size_t>(index)];
        std::string failure;
        bool failed = false;
        try {
            if (callback.empty()) throw std::runtime_error("listener is empty");
            callback.Invoke(sender, payload);
        } catch (const std::bad_alloc&) {
            throw;  // out of memory ends the program, not one listener
        } catch (const std::exception& e) {
            failed = true;
            failure = e.what();
        } catch (...) {
            failed = true;
            failure = "unknown error";
        }
        if (failed) {
            engine::Log::Warning("Error when PostEvent : " + EventIDName(eventID) + ", message : " + failure);
            DropFailed(map, eventID, static_cast<size_t>(index), callback);
            // The listener that moved into this slot is called next, so none is skipped.
            --index;
            --count;
        }
    }
}

void EventDispatcher::RemoveListener(EventID eventID, const ListenerCallback& callback) {
    ListenerMap& map = _listenersDict();
    auto it = map.find(eventID);
    if (it == map.end()) {
        engine::Log::Warning("RemoveListener, event : " + EventIDName(eventID) + ", no listener found");
        return;
    }
    auto& list = it->second;
    auto found = std::find(list.begin(), list.end(), callback);
    if (found == list.end()) return;
    list.erase(found);
    if (list.empty()) map.erase(it);
}

void EventDispatcher::RemoveRedundancies() {
    ListenerMap& map = _listenersDict();
    std::vector<EventID> emptied;
    for (auto& [id, list] : map) {
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].empty() || list[i].ownerGone()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (list.empty()) emptied.push_back(id);
    }
    // Entries go after the walk, never while the map is being walked.
    for (EventID id : emptied) map.erase(id);
}

void EventDispatcher::ClearAllListener() { _listenersDict().clear(); }

bool EventDispatcher::HasEntry(EventID eventID) { return _listenersDict().count(eventID) != 0; }

int EventDispatcher::ListenerCount(EventID eventID) {
    auto it = _listenersDict().find(eventID);
    return it == _listenersDict().end() ? 0 : static_cast<int>(it->second.size());
}
