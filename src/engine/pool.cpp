// The object pool: copies handed out and taken back per template, with delayed returns on game time.
#include "engine/pool.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/world.h"

namespace engine {

GameObject* ObjectPool::Spawn(const Prefab& prefab, Vec3 position) {
    return World::Current().pool().Spawn(prefab, position);
}
void ObjectPool::Despawn(GameObject* object, float delay) {
    World& world = World::Current();
    world.pool().Despawn(object, delay, world.frameCount());
}
int ObjectPool::FreeCount(const Prefab& prefab) { return World::Current().pool().FreeCount(prefab); }

GameObject* PoolStore::Spawn(const Prefab& prefab, Vec3 position) {
    auto& list = free_[&prefab];
    while (!list.empty()) {
        GameObject* reused = list.back().get();
        list.pop_back();
        // The list holds weak handles, so a copy that was freed or marked for destruction while it
        // waited is dropped here and the search goes on.
        if (!reused || reused->destroyRequested()) continue;
        reused->SetParent(nullptr);
        reused->SetPosition(position);
        reused->SetActive(true);
        return reused;
    }
    GameObject* made = Instantiate(prefab, nullptr);
    // This mark is what lets Despawn send the copy back instead of destroying it. The pool is
    // keyed by the prefab's address, so the prefab must stay in place while its copies are in use.
    made->pooledFrom_ = &prefab;
    made->SetPosition(position);
    made->SetActive(true);  // a spawned copy is active even when the template is kept inactive
    return made;
}

void PoolStore::Despawn(GameObject* object, float delay, unsigned long long frame) {
    if (!object || object->destroyRequested()) return;
    if (!object->pooledFrom()) {
        World::Current().Destroy(object);
        return;
    }
    if (delay <= 0.0f) {
        Return(object);
        return;
    }
    pending_.push_back({object, delay, frame});
}

void PoolStore::Return(GameObject* object) {
    object->SetActive(false);
    auto& list = free_[object->pooledFrom()];
    // Two pending despawns of one copy can both come due; with two entries in the list, two later
    // Spawns would hand out the same object.
    for (const auto& r : list)
        if (r.get() == object) return;  // returned twice: keep one entry
    list.push_back(object);
}

void PoolStore::Advance(unsigned long long frame, float scaledDelta) {
    // Due copies are collected first and returned after the erase. Return deactivates objects, and
    // should that lead to another Despawn, pending_ would grow while being looped over.
    std::vector<Ref<GameObject>> due;
    for (auto& p : pending_) {
        // Despawned in frame 10 with a delay of 0.5: frame 10 takes nothing off, frame 11 with a
        // step of 0.25 leaves 0.25, and the same step in frame 12 makes it due.
        if (p.frame == frame) continue;
        p.remaining -= scaledDelta;
        if (p.remaining <= 1e-6f) due.push_back(p.object);
    }
    // The test must match the one in the loop above, or a copy would be returned again or dropped
    // without a return. Entries whose object is gone leave here too.
    pending_.erase(
        std::remove_if(pending_.begin(), pending_.end(),
                       [frame](const Pending& p) { return (p.frame != frame && p.remaining <= 1e-6f) || !p.object; }),
        pending_.end());
    for (auto& r : due)
        if (GameObject* go = r.get()) Return(go);
}

int PoolStore::FreeCount(const Prefab& prefab) {
    auto it = free_.find(&prefab);
    if (it == free_.end()) return 0;
    int n = 0;
    for (const auto& r : it->second)
        if (r) ++n;
    return n;
}

void PoolStore::Clear() {
    free_.clear();
    pending_.clear();
}

// Counts handles, including those whose object is gone, so it can exceed what FreeCount gives.
size_t PoolStore::FreeTotal() const {
    size_t total = 0;
    for (const auto& [prefab, copies] : free_) total += copies.size();
    return total;
}

}  // namespace engine
