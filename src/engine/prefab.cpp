// Instantiate: builds a template's tree inactive, then activates it so components wake fully built.
#include "engine/prefab.h"

#include "engine/game_object.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject* root = GameObject::Create(prefab.name, nullptr);
    root->SetActive(false);
    if (parent) root->SetParent(parent);
    if (prefab.build) prefab.build(*root);
    root->SetActive(prefab.active);
    return root;
}

}  // namespace engine
