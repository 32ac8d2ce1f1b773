// GameObject: activation, the tree of parents and children, and placement in canvas space.
#include "engine/game_object.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

// Keeps the scene's tree in raw parent and child pointers, and works out activity and canvas
// placement by walking up the parents on each call, with nothing cached. Positions are stored
// relative to the parent, so canvas positions are converted through the parent's matrix. The world
// is told when an object's effective activity changes or its parent does, after the fields here
// have been updated.
GameObject::GameObject(std::string objectName, World& world) : name(std::move(objectName)), world_(world) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& objectName, GameObject* parent) {
    return World::Current().CreateObject(objectName, parent);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go; go = go->parent_)
        if (!go->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    // Compares effective activity, not the flag: under an inactive parent both values are false,
    // so the flag changes and the world is not told.
    bool before = activeInHierarchy();
    activeSelf_ = value;
    bool after = activeInHierarchy();
    if (before != after) world_.OnActivationChanged(this, after);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Position and activity both depend on the parent chain, so they must be read before parent_
    // changes.
    Vec3 canvasPosition = position();
    bool before = activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    world_.OnRootChanged(this, newParent == nullptr);
    // Must follow the change of parent_, since SetPosition converts through the new parent. Only
    // the position is kept; the rest of the transform stays local and may look different under the
    // new parent.
    if (worldPositionStays) SetPosition(canvasPosition);
    bool after = activeInHierarchy();
    if (before != after) world_.OnActivationChanged(this, after);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.scene().roots();
    auto it = std::find(list.begin(), list.end(), this);
    // An object missing from the list also gives 0, so 0 alone does not prove it is the first
    // sibling.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_.scene().roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so the index counts the other siblings: with three in the list
    // and index 5, two remain, the index becomes 2 and the object goes last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (GameObject* child : children_)
        if (child->name == childName) return child;
    return nullptr;
}

Affine2 GameObject::LocalToCanvas() const {
    Affine2 local = transform.LocalMatrix();
    // The parent's matrix stands on the left, so a point goes through the local transform first
    // and then outwards to the root.
    return parent_ ? parent_->LocalToCanvas() * local : local;
}

Vec3 GameObject::position() const {
    // Uses the parent's matrix, not the object's own, because localPosition is already expressed
    // in the parent's space.
    Vec2 p = parent_ ? parent_->LocalToCanvas().Apply(transform.localPosition.xy()) : transform.localPosition.xy();
    return {p.x, p.y, transform.localPosition.z};
}

void GameObject::SetPosition(Vec3 canvasPosition) {
    Vec2 local = parent_ ? parent_->LocalToCanvas().Inverse().Apply(canvasPosition.xy()) : canvasPosition.xy();
    transform.localPosition = {local.x, local.y, canvasPosition.z};
}

Rect GameObject::CanvasRect() const {
    Rect r = transform.rect();
    Affine2 m = LocalToCanvas();
    // Under rotation any corner can be the outermost, so all four are measured: a 2 x 2 square
    // turned by 45 degrees gives bounds about 2.83 wide and high.
    Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                       m.Apply({r.x + r.width, r.y + r.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void GameObject::Attach(Component* component, bool ticks) {
    // Set before the world is told, so that whatever it does with the component can already reach
    // its object.
    component->gameObject_ = this;
    world_.OnComponentAdded(component, ticks);
}

}  // namespace engine
