// Base of everything that lives in a scene, and the weak handle that reads empty once its target is gone.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once Destroy has been asked for; the object still exists until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

private:
    template <class T>
    friend class Ref;
    friend class World;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
    bool destroyRequested_ = false;
};

// A weak, generation-checked handle: it reads as empty once its target has been freed (at the end of the
// frame in which it was destroyed). Use it for every reference that outlives the current call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}              // NOLINT: lets "ref = nullptr" read naturally
    Ref(T* target) : target_(target) {  // NOLINT: handles are made from raw pointers everywhere
        if (target) life_ = static_cast<const Object*>(target)->life_;
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT: upcast

    T* get() const { return life_.expired() ? nullptr : target_; }
    // Reaching through an empty handle is a bug in the caller: say so and stop, rather than follow a
    // null pointer. (It also tells the optimiser that "if (!ref) return; ref->x" never reads null.)
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* Checked() const {
        T* p = get();
        if (!p) {
            std::fputs("[error] A handle to a destroyed or absent object was dereferenced\n", stderr);
            std::abort();
        }
        return p;
    }
    std::weak_ptr<char> life_;
    T* target_ = nullptr;
};

}  // namespace engine
