// A horizontal scroll view that comes to rest with one of its item markers centred.
#pragma once

#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/widgets/scroll_rect.h"

namespace engine {

class ScrollPicker : public ScrollRect {
public:
    std::vector<Ref<GameObject>> items;  // markers inside the content
    float snapDuration = 0.25f;
    std::function<void(int)> onItemSelected;

    int currentItem() const { return current_; }
    void ScrollToItem(int index, bool animated = true);
    int NearestItem() const;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

protected:
    void Update() override;

private:
    float ContentXFor(int index) const;
    int current_ = 0;
    bool snapping_ = false;
    float snapFrom_ = 0.0f;
    float snapTo_ = 0.0f;
    float snapElapsed_ = 0.0f;
};

}  // namespace engine
