// A node of the scene: a name, an active flag, a place in the tree, a rectangle, and its components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace engine {

struct Prefab;

class GameObject : public Object {
public:
    explicit GameObject(std::string name, World& world);
    ~GameObject() override;

    // Creates an object in the current world's scene (active, under parent when given).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);

    std::string name;
    RectTransform transform;
    // Opacity multiplier for this object and everything under it (what a canvas group or a clip fades).
    float alpha = 1.0f;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    GameObject* FindChild(const std::string& childName) const;  // direct children, first match

    // Placement in canvas space (the root's space): layout units with the origin at the canvas centre.
    Affine2 LocalToCanvas() const;
    Vec3 position() const;
    void SetPosition(Vec3 canvasPosition);
    Rect CanvasRect() const;  // bounding box of the object's rectangle in canvas space

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    World& world() const { return world_; }
    const Prefab* pooledFrom() const { return pooledFrom_; }

private:
    friend class World;
    friend class ObjectPool;
    friend class PoolStore;
    void Attach(Component* component, bool ticks);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    World& world_;
    bool activeSelf_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    const Prefab* pooledFrom_ = nullptr;
    bool persistent_ = false;  // survives scene loads
};

namespace detail {
// A component joins the per-frame list only when its class overrides Update.
template <class T>
constexpr bool OverridesUpdate() {
    return Component::OverridesUpdate<T>();
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    components_.push_back(std::move(owned));
    Attach(raw, detail::OverridesUpdate<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (GameObject* child : children_) child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
