// A tappable control: click listeners run when a press and release land on it.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"

namespace engine {

class ClickEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const {
        auto copy = listeners_;  // a listener may add or remove listeners
        for (auto& l : copy)
            if (l) l();
    }
    size_t count() const { return listeners_.size(); }

private:
    std::vector<std::function<void()>> listeners_;
};

class Button : public Component, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
public:
    ClickEvent onClick;
    bool interactable = true;
    bool pressed() const { return pressed_; }

    // Clicks as a tap would (what a back key or a test does).
    void Click() {
        if (interactable && isActiveAndEnabled()) onClick.Invoke();
    }
    void OnPointerClick(const PointerEventData&) override { Click(); }
    void OnPointerDown(const PointerEventData&) override { pressed_ = interactable; }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
