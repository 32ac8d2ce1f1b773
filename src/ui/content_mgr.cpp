#include "ui/content_mgr.h"

#include "engine/pool.h"

engine::GameObject* ContentMgr::GetItem(const std::string& itemType) {
    for (const ContentType& entry : contents) {
        if (entry.itemType != itemType) continue;
        if (!entry.go) return nullptr;  // a named entry without a template hands out nothing
        return engine::ObjectPool::Spawn(*entry.go, engine::Vec3(0, 0, 0));
    }
    return nullptr;
}

engine::GameObject* ContentMgr::GetItem(const std::string& key, engine::Vec3 position) {
    engine::GameObject* go = GetItem(key);
    zObj = go;
    if (go) go->SetPosition(position);
    return go;
}

engine::GameObject* ContentMgr::GetItem(const std::string& key, engine::Vec3 position, float rotation) {
    engine::GameObject* go = GetItem(key, position);
    // The tree has rotations only about z; with no parent the world rotation is the local one.
    if (go) go->transform.localRotation = rotation;
    return go;
}

void ContentMgr::Despaw(engine::GameObject* go, float delay) {
    if (!go || go->destroyRequested()) return;
    engine::ObjectPool::Despawn(go, delay);
}
