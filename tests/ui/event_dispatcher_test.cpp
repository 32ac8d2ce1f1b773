// The event bus: entries per id, order of calls, equality of callbacks, failing listeners, warnings.
#include "ui/event_dispatcher.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "support/headless_world.h"
#include "ui/event_dispatcher_extension.h"

namespace {

using engine::LogLevel;

// A component that listens and records what it heard, by name.
class Listener : public engine::Component {
public:
    // Make points this at the fixture's vector. The handlers that record dereference it unchecked,
    // so a Listener created any other way needs it set before a post can reach it.
    std::vector<std::string>* calls = nullptr;
    std::string name = "listener";
    int intsSeen = 0;
    void OnInt(engine::Component*, const EventPayload& payload) {
        // The payload is read before anything is recorded, so one that holds no integer throws
        // here and leaves intsSeen and calls as they were.
        intsSeen = payload.AsInt();
        calls->push_back(name);
    }
    void OnOther(engine::Component*, const EventPayload&) { calls->push_back(name + ".other"); }
    void Fails(engine::Component*, const EventPayload&) {
        calls->push_back(name + ".fails");
        // The name is recorded before the throw, so calls proves that the handler ran; "boom" is
        // the text expected at the end of the bus's warning.
        throw std::runtime_error("boom");
    }
    // std::bad_alloc is itself a std::exception, so a bus that caught only by that base would
    // swallow it like the runtime_error above.
    void RunsOutOfMemory(engine::Component*, const EventPayload&) { throw std::bad_alloc(); }
    // Builds a new callback each time. Tests register one and remove with another, which works
    // because callbacks compare by object and function, not by identity.
    ListenerCallback IntCallback() { return ListenerCallback::Bind(this, &Listener::OnInt); }
};

class EventBusTest : public ::testing::Test {
protected:
    // The component belongs to its game object in the fixture's world, so the returned pointer is
    // good only until that object is destroyed.
    Listener* Make(const std::string& name) {
        auto* l = engine::GameObject::Create(name)->AddComponent<Listener>();
        l->calls = &calls;
        l->name = name;
        return l;
    }
    // The bus is static and several tests end with listeners still registered. Creating the world
    // empties it through ResetProcessStatics, so a post here cannot reach a listener of an earlier
    // test.
    testing_support::HeadlessWorld w;
    std::vector<std::string> calls;
};

TEST_F(EventBusTest, PostingAnIdNobodyListensToWarnsAndCallsNothing) {
    EventDispatcherExtension::PostEvent(nullptr, EventID::UpdateGold);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "PostEvent, event : UpdateGold, no listener for this event"));
}

TEST_F(EventBusTest, RemovingTheOnlyListenerRemovesTheEntry) {
    Listener* a = Make("a");
    EventDispatcher::RegisterListener(EventID::UpdateScore, a->IntCallback());
    EXPECT_TRUE(EventDispatcher::HasEntry(EventID::UpdateScore));
    // This callback is a second, equal one, not the object that was registered.
    EventDispatcher::RemoveListener(EventID::UpdateScore, a->IntCallback());
    EXPECT_FALSE(EventDispatcher::HasEntry(EventID::UpdateScore));
    // With the entry gone, the post takes the same path as for an id that was never registered: a
    // warning and no call.
    EventDispatcher::PostEvent(EventID::UpdateScore, nullptr, 5);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "PostEvent, event : UpdateScore, no listener for this event"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, ListenersAreCalledInOrderWithThePayload) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    EventDispatcherExtension::RegisterListener(a, EventID::UpdateLevel, a->IntCallback());
    EventDispatcherExtension::RegisterListener(b, EventID::UpdateLevel, b->IntCallback());
    EventDispatcherExtension::PostEvent(a, EventID::UpdateLevel, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    // The second listener is the one checked, so this also shows that the payload is still whole
    // after the first has read it.
    EXPECT_EQ(b->intsSeen, 7);
}

TEST_F(EventBusTest, TwiceRegisteredIsCalledTwiceAndOneRemovalTakesOne) {
    Listener* a = Make("a");
    EventDispatcher::RegisterListener(EventID::UpdateHint, a->IntCallback());
    // Equal callbacks are not merged: the list holds a twice, one post records two calls, and one
    // removal leaves a single registration.
    EventDispatcher::RegisterListener(EventID::UpdateHint, a->IntCallback());
    EventDispatcher::PostEvent(EventID::UpdateHint, nullptr, 1);
    EXPECT_EQ(calls.size(), 2u);
    EventDispatcher::RemoveListener(EventID::UpdateHint, a->IntCallback());
    // Without this the second count would be 3, the two calls of the first post plus the one of
    // the second.
    calls.clear();
    EventDispatcher::PostEvent(EventID::UpdateHint, nullptr, 1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventBusTest, RemovalNeedsTheSameObjectAndTheSameFunction) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    EventDispatcher::RegisterListener(EventID::UpdateSwap, a->IntCallback());
    // Drops whatever was logged so far, so that the empty log checked at the end speaks for the
    // three removals alone.
    w.log().Clear();
    EventDispatcher::RemoveListener(EventID::UpdateSwap, b->IntCallback());  // other object
    EventDispatcher::RemoveListener(EventID::UpdateSwap,
                                    ListenerCallback::Bind(a, &Listener::OnOther));  // other function
    EventDispatcher::RemoveListener(EventID::UpdateSwap, ListenerCallback::FromFunction([](auto*, auto&) {}));
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateSwap), 1);
    // A removal that matches nothing is silent as long as the id has an entry; only an id without
    // an entry brings the warning.
    EXPECT_TRUE(w.log().lines().empty());
}

TEST_F(EventBusTest, RemovingFromAnIdWithoutEntryWarns) {
    Listener* a = Make("a");
    // Nothing was registered for this id. Removing a sole listener twice ends here too, since the
    // first removal takes the entry with it.
    EventDispatcher::RemoveListener(EventID::UpdateTime, a->IntCallback());
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "RemoveListener, event : UpdateTime, no listener found"));
}

TEST_F(EventBusTest, AFailingListenerIsDroppedOnceAndTheOthersStillHear) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    EventDispatcher::RegisterListener(EventID::UpdateScore, a->IntCallback());
    // The failing listener sits between two working ones, so the test sees both the one called
    // before the failure and the one after it.
    EventDispatcher::RegisterListener(EventID::UpdateScore, ListenerCallback::Bind(b, &Listener::Fails));
    EventDispatcher::RegisterListener(EventID::UpdateScore, c->IntCallback());
    EventDispatcher::PostEvent(EventID::UpdateScore, nullptr, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b.fails", "c"}));
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Error when PostEvent : UpdateScore, message : boom"));
    calls.clear();
    EventDispatcher::PostEvent(EventID::UpdateScore, nullptr, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    // Still the one warning of the first post: b was dropped then, so the second neither calls it
    // nor logs again.
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 1);
}

// Out of memory is no fault of one listener: it reaches the poster, on its way to ending the program.
TEST_F(EventBusTest, OutOfMemoryInAListenerReachesThePoster) {
    Listener* a = Make("a");
    EventDispatcher::RegisterListener(EventID::UpdateGold, ListenerCallback::Bind(a, &Listener::RunsOutOfMemory));
    EXPECT_THROW(EventDispatcher::PostEvent(EventID::UpdateGold, nullptr, 1), std::bad_alloc);
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 0);
}

TEST_F(EventBusTest, FailingListenersSideBySideAreAllCalledAndDropped) {
    // Each failure moves the next listener into its slot; that one must still be called in this post.
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    EventDispatcher::RegisterListener(EventID::UpdateSwap, ListenerCallback::Bind(a, &Listener::Fails));
    EventDispatcher::RegisterListener(EventID::UpdateSwap, ListenerCallback::Bind(b, &Listener::Fails));
    EventDispatcher::RegisterListener(EventID::UpdateSwap, c->IntCallback());
    // With a dropped from slot 0, b moves there and c to slot 1; a loop that stepped on after the
    // failure would go straight to c and miss b.
    EventDispatcher::PostEvent(EventID::UpdateSwap, nullptr, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.fails", "b.fails", "c"}));
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 2);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateSwap), 1);
}

TEST_F(EventBusTest, AListenerWhoseObjectIsGoneFailsInsteadOfBeingCalled) {
    // A component destroyed without removing its callback: calling into it would touch freed memory, so
    // the post treats it as a failing listener, drops it and goes on.
    Listener* gone = Make("gone");
    Listener* kept = Make("kept");
    EventDispatcher::RegisterListener(EventID::UpdateLevel, gone->IntCallback());
    EventDispatcher::RegisterListener(EventID::UpdateLevel, kept->IntCallback());
    engine::Destroy(gone->gameObject());
    // Runs a frame before the post so that the destruction has been carried out. The pointer gone
    // must not be used from here on, not even to build a callback for removal.
    w.Step(1);
    EventDispatcher::PostEvent(EventID::UpdateLevel, nullptr, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the wording of the error open. It reads the first captured line, so anything
    // logged earlier would break it.
    EXPECT_EQ(w.log().lines()[0].text.rfind("Error when PostEvent : UpdateLevel, message : ", 0), 0u);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateLevel), 1);
}

TEST_F(EventBusTest, AFloatForAnIntegerListenerCountsAsAFailure) {
    Listener* a = Make("a");
    EventDispatcher::RegisterListener(EventID::UpdateScoreTotal, a->IntCallback());
    // The payload keeps its float type: AsInt throws rather than cutting 0.5 down to 0, and the
    // bus handles that like any other failing listener.
    EventDispatcher::PostEvent(EventID::UpdateScoreTotal, nullptr, 0.5f);
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 1);
    EXPECT_EQ(w.log().lines()[0].text.rfind("Error when PostEvent : UpdateScoreTotal, message : ", 0), 0u);
    EXPECT_FALSE(EventDispatcher::HasEntry(EventID::UpdateScoreTotal));  // it was the last one
}

TEST_F(EventBusTest, PayloadHoldsIntFloatOrNothing) {
    EXPECT_EQ(EventPayload(3).AsInt(), 3);
    EXPECT_FLOAT_EQ(EventPayload(0.25f).AsFloat(), 0.25f);
    EXPECT_TRUE(EventPayload().IsNone());
    // An empty payload is not read as 0, and an int is not widened to a float, so poster and
    // listener must agree on the exact type.
    EXPECT_THROW(EventPayload().AsInt(), PayloadTypeError);
    EXPECT_THROW(EventPayload(3).AsFloat(), PayloadTypeError);
}

TEST_F(EventBusTest, AListenerAddedDuringAPostHearsTheNextOne) {
    Listener* a = Make("a");
    Listener* late = Make("late");
    auto adder = ListenerCallback::FromFunction([&](engine::Component*, const EventPayload&) {
        calls.push_back("adder");
        // Runs while the bus is going through this id's listeners. The new one joins at the end,
        // and the post under way must not reach it.
        EventDispatcher::RegisterListener(EventID::UpdateLevel, late->IntCallback());
    });
    EventDispatcher::RegisterListener(EventID::UpdateLevel, adder);
    EventDispatcher::RegisterListener(EventID::UpdateLevel, a->IntCallback());
    EventDispatcher::PostEvent(EventID::UpdateLevel, nullptr, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "a"}));
    calls.clear();
    // The adder runs again and registers late a second time, but this post still calls it once;
    // the second registration would count from a third post.
    EventDispatcher::PostEvent(EventID::UpdateLevel, nullptr, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "a", "late"}));
}

TEST_F(EventBusTest, NestedPostsRunToTheirEndFirst) {
    Listener* total = Make("total");
    auto scorer = ListenerCallback::FromFunction([&](engine::Component*, const EventPayload& p) {
        calls.push_back("score");
        // Posts from inside a handler. The call returns only after total has heard 4 * 2 = 8,
        // which is why "total" stands between the two score entries.
        EventDispatcher::PostEvent(EventID::UpdateScoreTotal, nullptr, p.AsInt() * 2);
        calls.push_back("score done");
    });
    EventDispatcher::RegisterListener(EventID::UpdateScore, scorer);
    EventDispatcher::RegisterListener(EventID::UpdateScoreTotal, total->IntCallback());
    EventDispatcher::PostEvent(EventID::UpdateScore, nullptr, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"score", "total", "score done"}));
    EXPECT_EQ(total->intsSeen, 8);
}

TEST_F(EventBusTest, AListenerRemovingOthersDuringAPostDoesNotBreakIt) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    auto remover = ListenerCallback::FromFunction([&](engine::Component*, const EventPayload&) {
        // The remover is first in the list, so both listeners it takes out are still ahead of the
        // running post, which must cope with its list shrinking from three to one.
        EventDispatcher::RemoveListener(EventID::UpdateHint, a->IntCallback());
        EventDispatcher::RemoveListener(EventID::UpdateHint, b->IntCallback());
    });
    EventDispatcher::RegisterListener(EventID::UpdateHint, remover);
    EventDispatcher::RegisterListener(EventID::UpdateHint, a->IntCallback());
    EventDispatcher::RegisterListener(EventID::UpdateHint, b->IntCallback());
    EventDispatcher::PostEvent(EventID::UpdateHint, nullptr, 1);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateHint), 1);
    // The stored variable is passed again because a callback made from a function has no object
    // and method to rebuild it from.
    EventDispatcher::RemoveListener(EventID::UpdateHint, remover);
    EventDispatcher::PostEvent(EventID::UpdateHint, nullptr, 1);  // nothing left: a warning, no crash
    EXPECT_FALSE(EventDispatcher::HasEntry(EventID::UpdateHint));
}

TEST_F(EventBusTest, RedundanciesAreListenersOfDestroyedObjects) {
    Listener* gone = Make("gone");
    Listener* kept = Make("kept");
    EventDispatcher::RegisterListener(EventID::UpdateTime, gone->IntCallback());
    EventDispatcher::RegisterListener(EventID::UpdateGold, gone->IntCallback());
    EventDispatcher::RegisterListener(EventID::UpdateTime, kept->IntCallback());
    // This callback is bound to no object, so there is nothing whose destruction could make it
    // redundant.
    EventDispatcher::RegisterListener(EventID::UpdateTime, ListenerCallback::FromFunction([](auto*, auto&) {}));
    engine::Destroy(gone->gameObject());
    w.Step(1);
    // The sweep covers all ids at once: UpdateTime goes from three listeners to two, while
    // UpdateGold loses its only one and with it the entry.
    EventDispatcher::RemoveRedundancies();
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateTime), 2);  // the kept one and the unbound one
    EXPECT_FALSE(EventDispatcher::HasEntry(EventID::UpdateGold));
    // Unlike the sweep, this also drops listeners that are still alive.
    EventDispatcher::ClearAllListener();
    EXPECT_FALSE(EventDispatcher::HasEntry(EventID::UpdateTime));
}

}  // namespace
