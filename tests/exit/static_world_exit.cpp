// A world that outlives main: a static world, made before the event bus's table is first used, holds
// components that register listeners when enabled and remove them when disabled. At exit the world is
// destroyed after every static made later, so the components' last callbacks reach the bus then. The
// program must end cleanly (its ctest case runs it under the sanitizers too).
#include <cstdio>

#include "engine/game_object.h"
#include "engine/world.h"
#include "ui/event_dispatcher.h"
#include "ui/event_dispatcher_extension.h"

namespace {

class Counter : public engine::Component {
public:
    int heard = 0;
    void OnUpdate(engine::Component*, const EventPayload&) { ++heard; }

protected:
    void OnEnable() override {
        EventDispatcher::RegisterListener(EventID::UpdateGold, ListenerCallback::Bind(this, &Counter::OnUpdate));
        EventDispatcher::RegisterListener(EventID::UpdateScore, ListenerCallback::Bind(this, &Counter::OnUpdate));
    }
    void OnDisable() override {
        EventDispatcher::RemoveListener(EventID::UpdateGold, ListenerCallback::Bind(this, &Counter::OnUpdate));
        EventDispatcher::RemoveListener(EventID::UpdateScore, ListenerCallback::Bind(this, &Counter::OnUpdate));
    }
};

engine::World& StaticWorld() {
    static engine::World world{engine::WorldBackends{}};
    return world;
}

}  // namespace

int main() {
    StaticWorld();  // made first, so destroyed last
    Counter* first = nullptr;
    for (int i = 0; i < 8; ++i) {
        auto* counter = engine::GameObject::Create("Counter")->AddComponent<Counter>();
        if (!first) first = counter;
    }
    StaticWorld().Frame(1.0 / 60.0);
    EventDispatcherExtension::PostEvent(nullptr, EventID::UpdateGold);
    if (first->heard != 1 || EventDispatcher::ListenerCount(EventID::UpdateGold) != 8) {
        std::puts("the listeners did not hear the post");
        return 1;
    }
    std::puts("the world is left to the end of the process");
    return 0;
}
