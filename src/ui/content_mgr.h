// The named object pool: hands out copies of scene templates by a short name ("Cell" for a tile) and
// takes them back, through the engine's pool, which keeps one pool per template.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/singleton_component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/prefab.h"

class ContentMgr : public SingletonComponent<ContentMgr> {
public:
    static const char* TypeName() { return "ContentMgr"; }

    struct ContentType {
        std::string itemType;                      // requested name, matched exactly
        std::shared_ptr<const engine::Prefab> go;  // the template that is copied
    };

    engine::Ref<engine::GameObject> zObj;  // the object handed out by the last positioned request
    std::vector<ContentType> contents;

    // A fresh copy of the first template with that name, at the canvas origin, or none.
    engine::GameObject* GetItem(const std::string& itemType);
    engine::GameObject* GetItem(const std::string& key, engine::Vec3 position);
    engine::GameObject* GetItem(const std::string& key, engine::Vec3 position, float rotation);

    template <class T>
    T* GetItem(const std::string& key);
    template <class T>
    T* GetItem(const std::string& key, engine::Vec3 position);
    template <class T>
    T* GetItem(const std::string& key, engine::GameObject* parent, engine::Vec3 position);

    // Gives the object back to its pool after delay seconds; an object the pool never made is destroyed
    // at once. An absent or destroyed object is ignored.
    void Despaw(engine::GameObject* go, float delay);
};

template <class T>
T* ContentMgr::GetItem(const std::string& key) {
    engine::GameObject* go = GetItem(key);
    return go ? go->GetComponent<T>() : nullptr;
}

template <class T>
T* ContentMgr::GetItem(const std::string& key, engine::Vec3 position) {
    engine::GameObject* go = GetItem(key);
    if (!go) return nullptr;
    go->SetPosition(position);
    return go->GetComponent<T>();
}

template <class T>
T* ContentMgr::GetItem(const std::string& key, engine::GameObject* parent, engine::Vec3 position) {
    engine::GameObject* go = GetItem(key);
    if (!go) return nullptr;
    go->SetParent(parent, true);
    go->SetPosition(position);
    return go->GetComponent<T>();
}
