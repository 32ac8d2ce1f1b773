// Scene walks and searches in drawing order.
#include "engine/scene.h"

namespace engine {
namespace {
// Visits the object tree depth first, parents before children, and builds the name search on that
// walk; an inactive object hides its whole subtree unless inactive ones are included.
void WalkFrom(GameObject& go, const std::function<void(GameObject&)>& visit, bool includeInactive) {
    if (!includeInactive && !go.activeSelf()) return;
    visit(go);
    for (GameObject* child : go.children()) WalkFrom(*child, visit, includeInactive);
}
}  // namespace

void Scene::Walk(const std::function<void(GameObject&)>& visit, bool includeInactive) const {
    for (GameObject* root : roots_) WalkFrom(*root, visit, includeInactive);
}

GameObject* Scene::Find(const std::string& objectName) const {
    GameObject* found = nullptr;
    Walk([&](GameObject& go) {
        // The walk cannot be cut short, so later matches are ignored.
        if (!found && go.name == objectName) found = &go;
    });
    return found;
}

}  // namespace engine
