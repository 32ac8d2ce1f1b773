// The scroll picker: the row of markers, snapping to the nearest or the flicked-to marker, and the
// animated scroll to a marker.
#include "engine/widgets/scroll_picker.h"

#include <algorithm>
#include <cmath>

#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/time.h"

namespace engine {

namespace {
// A finger that rests this long before lifting has stopped: its last movement is no flick.
constexpr double kFlickMaxRest = 0.1;
}  // namespace

std::vector<ScrollPickerItem*> ScrollPicker::Items() const {
    std::vector<ScrollPickerItem*> out;
    if (!content) return out;
    for (GameObject* child : content->children()) {
        if (child->destroyRequested() || !child->activeSelf()) continue;
        if (auto* marker = child->GetComponent<ScrollPickerItem>()) out.push_back(marker);
    }
    return out;
}

float ScrollPicker::Pitch() const {
    const float width = gameObject()->transform.sizeDelta.x;
    return width > 0 ? width : 1.0f;
}

void ScrollPicker::Layout() {
    if (!content) return;
    const auto items = Items();
    const float pitch = Pitch();
    // The view changed width (the screen turned or the window was resized): the content keeps showing
    // the same item, or the same point between two, at the new spacing.
    if (laidOutPitch_ > 0.0f && pitch != laidOutPitch_) {
        const float ratio = pitch / laidOutPitch_;
        content->transform.localPosition.x *= ratio;
        snapFrom_ *= ratio;
        snapTo_ *= ratio;
    }
    laidOutPitch_ = pitch;
    for (size_t i = 0; i < items.size(); ++i) {
        Vec3& p = items[i]->gameObject()->transform.localPosition;
        p.x = pitch * static_cast<float>(i);
        p.y = 0.0f;
    }
    // Wide enough that the range of the scroll view runs from the first marker to the last.
    const size_t n = std::max<size_t>(items.size(), 1);
    content->transform.sizeDelta.x = pitch * static_cast<float>(n - 1) + gameObject()->transform.sizeDelta.x;
}

float ScrollPicker::ContentXFor(int index) const { return -Pitch() * static_cast<float>(index); }

int ScrollPicker::NearestItem() const {
    const int count = static_cast<int>(Items().size());
    if (!content || count == 0) return 0;
    const float x = content->transform.localPosition.x;
    int best = 0;
    float bestDistance = 1e30f;
    for (int i = 0; i < count; ++i) {
        const float d = std::fabs(ContentXFor(i) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void ScrollPicker::ScrollToItem(int index, bool animated) {
    Layout();
    const int count = static_cast<int>(Items().size());
    if (count == 0 || !content) return;
    index = std::clamp(index, 0, count - 1);
    current_ = index;
    velocity = {};
    if (!animated) {
        content->transform.localPosition.x = ContentXFor(index);
        snapping_ = false;
    } else {
        snapping_ = true;
        snapFrom_ = content->transform.localPosition.x;
        snapTo_ = ContentXFor(index);
        snapElapsed_ = 0.0f;
    }
    if (onItemSelected) onItemSelected(index);
}

void ScrollPicker::ScrollToItem(const ScrollPickerItem* item, bool animated) {
    if (!item) return;
    const auto items = Items();
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return;
    ScrollToItem(static_cast<int>(it - items.begin()), animated);
}

void ScrollPicker::SetHorizontalNormalizedPosition(float value) {
    Layout();
    snapping_ = false;
    velocity = {};
    SetNormalizedPosition({value, normalizedPosition().y});
    current_ = NearestItem();
}

// A finger on the content takes over from a snap still under way.
void ScrollPicker::OnBeginDrag(const PointerEventData& e) {
    // A flick during a snap counts from the item the snap was heading for, so two quick flicks turn
    // two items.
    dragStartItem_ = snapping_ ? current_ : NearestItem();
    snapping_ = false;
    lastMoveTime_ = Time::realtimeSinceStartup();
    ScrollRect::OnBeginDrag(e);
}

void ScrollPicker::OnDrag(const PointerEventData& e) {
    ScrollRect::OnDrag(e);
    if (e.delta.x != 0.0f) lastMoveTime_ = Time::realtimeSinceStartup();
}

void ScrollPicker::OnEndDrag(const PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    const bool moving = Time::realtimeSinceStartup() - lastMoveTime_ <= kFlickMaxRest;
    int target = NearestItem();
    // A quick flick that has not crossed halfway still turns to the neighbour it points at.
    if (moving && target == dragStartItem_) {
        if (velocity.x <= -flickSpeed) target = dragStartItem_ + 1;
        if (velocity.x >= flickSpeed) target = dragStartItem_ - 1;
    }
    ScrollToItem(target, true);
}

void ScrollPicker::Update() {
    Layout();
    if (!snapping_ || !content) return;
    snapElapsed_ += Time::unscaledDeltaTime();
    float t = snapDuration > 0 ? snapElapsed_ / snapDuration : 1.0f;
    if (t >= 1.0f) {
        t = 1.0f;
        snapping_ = false;
    }
    content->transform.localPosition.x = snapFrom_ + (snapTo_ - snapFrom_) * Evaluate(Ease::OutQuad, t);
}

}  // namespace engine
