// Component: enabling, and the routines a component owns.
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// Passes a component's requests on to the world of its object; the only state changed here is the
// enabled flag. Names, routines and enabled changes all go through gameObject_, which is null
// until GameObject::Attach sets it, so they cannot be used from a component's constructor.
// isActiveAndEnabled tests the pointer and answers false there.
const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    gameObject_->world().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    World& world = gameObject_->world();
    // Only the object's activity counts here: a disabled component on an active object can still
    // start a routine.
    if (!gameObject_->activeInHierarchy()) {
        Log::Warning("A routine could not be started because the object '" + gameObject_->name + "' is inactive");
        return {};
    }
    return world.routines().Start(this, std::move(routine), world.frameCount(), world.inEndOfFrame());
}

void Component::StopRoutine(const RoutineHandle& handle) { gameObject_->world().routines().Stop(handle); }
void Component::StopAllRoutines() { gameObject_->world().routines().StopAllOf(this); }

}  // namespace engine
