// A horizontal scroll view that lays its item markers out in a row, one view width apart, and comes to
// rest with one of them centred: after a drag on the nearest one, after a quick flick on the next one in
// the flick's direction, and on request on any one, animated or at once. The snap counts real time, so
// it also settles on a page that stops game time.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/widgets/scroll_rect.h"

namespace engine {

// Marks a direct child of a picker's content as one item the picker snaps to.
class ScrollPickerItem : public Component {};

class ScrollPicker : public ScrollRect {
public:
    float snapDuration = 0.25f;  // seconds of real time
    float flickSpeed = 800.0f;   // layout units a second at release that turn to the neighbour
    std::function<void(int)> onItemSelected;

    // The markers under the content, in sibling order; objects already being destroyed are left out.
    std::vector<ScrollPickerItem*> Items() const;
    int currentItem() const { return current_; }
    bool snapping() const { return snapping_; }
    int NearestItem() const;
    void ScrollToItem(int index, bool animated = true);
    // An item that is not a marker under the content is ignored.
    void ScrollToItem(const ScrollPickerItem* item, bool animated = true);
    // 0 shows the first item, 1 the last; stops a snap under way.
    void SetHorizontalNormalizedPosition(float value);
    // Places the markers in their row and sizes the content to it (done every frame too).
    void Layout();

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

protected:
    void Update() override;

private:
    float Pitch() const;
    float ContentXFor(int index) const;
    int current_ = 0;
    int dragStartItem_ = 0;
    double lastMoveTime_ = 0.0;
    bool snapping_ = false;
    float snapFrom_ = 0.0f;
    float snapTo_ = 0.0f;
    float snapElapsed_ = 0.0f;
    float laidOutPitch_ = 0.0f;  // the item spacing the content was last laid out at
};

}  // namespace engine
