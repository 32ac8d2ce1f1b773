// A behaviour attached to a GameObject, with the lifecycle the game is written against:
// Awake once, OnEnable / OnDisable on each activation change, Start once before the first Update,
// Update every frame while active and enabled (only for components that override it), OnDestroy last.
#pragma once

#include <string>
#include <type_traits>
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

    // True when T declares its own Update (with any access), so it joins the per-frame list. It lives
    // here because only Component may name its own protected Update through T: where T::Update cannot be
    // named, T must have redeclared it.
    template <class T>
    static constexpr bool OverridesUpdate() {
        if constexpr (requires { &T::Update; })
            return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else
            return true;
    }

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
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
