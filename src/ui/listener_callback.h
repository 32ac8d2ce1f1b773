// A listener of the event bus: a member function bound to the object that owns it. Two callbacks are
// equal when they call the same function on the same object, so a component removes exactly what it
// registered. A callback made from a plain callable belongs to no object and equals only its own copies.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/component.h"
#include "engine/object.h"
#include "ui/event_payload.h"

class ListenerCallback {
public:
    using Function = std::function<void(engine::Component* sender, const EventPayload& payload)>;

    ListenerCallback() = default;

    template <class T, class U>
    static ListenerCallback Bind(T* owner, void (U::*method)(engine::Component*, const EventPayload&)) {
        static_assert(std::is_base_of_v<engine::Object, T>, "a listener belongs to a scene object or component");
        static_assert(std::is_base_of_v<U, T>, "the function must be a member of the owner's class");
        static_assert(sizeof(method) <= sizeof(MethodKey), "member function pointer too large for its key");
        ListenerCallback c;
        U* target = owner;
        c.function_ = [target, method](engine::Component* sender, const EventPayload& payload) {
            (target->*method)(sender, payload);
        };
        c.owner_ = owner;
        c.ownerKey_ = owner;
        c.bound_ = true;
        c.methodType_ = std::type_index(typeid(method));
        std::memcpy(c.methodKey_.data(), &method, sizeof(method));
        return c;
    }

    // A callback that belongs to no object; its identity is this instance and its copies.
    static ListenerCallback FromFunction(Function function) {
        ListenerCallback c;
        c.function_ = std::move(function);
        c.identity_ = std::make_shared<char>(0);
        return c;
    }

    bool empty() const { return !function_; }
    bool bound() const { return bound_; }
    // True once the owning object has been destroyed (or asked to be).
    bool ownerGone() const { return bound_ && (!owner_ || owner_->destroyRequested()); }

    // A bound callback whose object has been freed is never called (it would reach freed memory); it
    // fails instead, so the bus drops it as it drops any failing listener.
    void Invoke(engine::Component* sender, const EventPayload& payload) const {
        if (bound_ && !owner_) throw std::runtime_error("the listener's object has been destroyed");
        function_(sender, payload);
    }

    friend bool operator==(const ListenerCallback& a, const ListenerCallback& b) {
        if (a.bound_ != b.bound_) return false;
        if (!a.bound_) return a.identity_ && a.identity_ == b.identity_;
        return a.ownerKey_ == b.ownerKey_ && a.methodType_ == b.methodType_ && a.methodKey_ == b.methodKey_;
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    Function function_;
    engine::Ref<engine::Object> owner_;
    const engine::Object* ownerKey_ = nullptr;
    bool bound_ = false;
    std::type_index methodType_ = std::type_index(typeid(void));
    MethodKey methodKey_{};
    std::shared_ptr<char> identity_;
};
