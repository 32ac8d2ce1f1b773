// A template: a named builder that makes a fresh object tree. Instantiate builds it inactive, so that
// components see the builder's field values when they wake, then activates it.
#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    bool active = true;
};

GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

}  // namespace engine
