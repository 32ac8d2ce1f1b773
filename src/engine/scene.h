// The loaded scene: its root objects in drawing order, searches over them, and scene loading.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class Scene {
public:
    const std::string& name() const { return name_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

    // First component of the type on an active object, walking roots and children in drawing order;
    // a component or object already asked to be destroyed does not count.
    template <class T>
    T* FindFirstActive() const;
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    GameObject* Find(const std::string& objectName) const;  // first active object with that name

    // Calls visit for every object in drawing order (parents before children).
    void Walk(const std::function<void(GameObject&)>& visit, bool includeInactive = false) const;

private:
    friend class World;
    friend class GameObject;
    std::string name_;
    std::vector<GameObject*> roots_;
};

template <class T>
T* Scene::FindFirstActive() const {
    for (GameObject* root : roots_) {
        if (root->destroyRequested()) continue;
        for (T* found : root->GetComponentsInChildren<T>(false))
            if (!found->destroyRequested() && !found->gameObject()->destroyRequested()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* root : roots_) {
        auto part = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Scenes are built by registered builders; loading one replaces every object not marked to survive.
class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    // Loads at once when called outside a frame, else at the end of the current frame.
    static void Load(const std::string& name);
    static Scene& active();
};

void DontDestroyOnLoad(GameObject* object);
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace engine
