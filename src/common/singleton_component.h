// Base of the game's singletons: one class-wide instance per type, found or made on first use.
// The accessor takes the stored instance while it lives, else the first active component of the type in
// the loaded scene, else makes an object named after the type and adds the component to it.
// Scene loads do not carry the instance over: its object dies with the scene and the next use finds anew.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/world.h"

template <class T>
class SingletonComponent : public engine::Component {
public:
    static T* Instance() {
        if (T* live = instance.get(); live && !live->destroyRequested()) return live;
        T* found = engine::World::Current().scene().template FindFirstActive<T>();
        if (!found) {
            engine::GameObject* go = engine::GameObject::Create(T::TypeName());
            found = go->AddComponent<T>();
        }
        instance = found;
        return found;
    }
    static bool HasInstance() { return static_cast<bool>(instance); }

protected:
    // The creation step: a component that is not the stored instance is destroyed (the component only,
    // never its object). Types that replace it rely on the accessor alone.
    void Awake() override { CheckInstance(); }

    void CheckInstance() {
        T* self = static_cast<T*>(this);
        if (!instance || instance.get() == self || instance->destroyRequested()) {
            instance = self;
            return;
        }
        engine::Destroy(this);
    }

    // Process-wide and weak, one for each singleton type: it reads empty once its component is destroyed,
    // so a new world finds none and makes its own.
    static inline engine::Ref<T> instance;
};
