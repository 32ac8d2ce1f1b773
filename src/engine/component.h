// A behaviour attached to a GameObject, with the lifecycle the game is written against:
// Awake once, OnEnable / OnDisable on each activation change, Start once before the first Update,
// Update every frame while active and enabled (only for components that override it), OnDestroy last.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class World;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines belong to this component: they stop when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Public so the engine can tell, at compile time, whether a subclass overrides it (see AddComponent);
    // the game never calls it.
    virtual void Update() {}

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable has run and OnDisable has not run since
    bool ticks_ = false;           // overrides Update, so it joins the per-frame list
    unsigned long long serial_ = 0;
};

}  // namespace engine
