// Recycles copies of prefabs: a spawned copy is reused when one has been returned (it keeps whatever
// state it had); a despawned copy goes inactive once its delay has passed.
#pragma once

#include <map>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class GameObject;
struct Prefab;

class ObjectPool {
public:
    // An active copy at the canvas position, with no parent.
    static GameObject* Spawn(const Prefab& prefab, Vec3 position = {});
    // A copy this pool made goes back to it after delay seconds of game time; any other object is
    // destroyed at once (at the end of this frame), whatever the delay.
    static void Despawn(GameObject* object, float delay = 0.0f);
    static int FreeCount(const Prefab& prefab);
};

class PoolStore {
public:
    GameObject* Spawn(const Prefab& prefab, Vec3 position);
    void Despawn(GameObject* object, float delay, unsigned long long frame);
    void Advance(unsigned long long frame, float scaledDelta);
    int FreeCount(const Prefab& prefab);
    // For tools: copies waiting in the pool, of every prefab, and copies on their way back.
    size_t FreeTotal() const;
    size_t PendingCount() const { return pending_.size(); }
    void Clear();

private:
    struct Pending {
        Ref<GameObject> object;
        float remaining;
        unsigned long long frame;  // the frame it was despawned in does not count towards the delay
    };
    void Return(GameObject* object);
    std::map<const Prefab*, std::vector<Ref<GameObject>>> free_;
    std::vector<Pending> pending_;
};

}  // namespace engine
