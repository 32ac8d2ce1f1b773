// The scroll picker: snapping the content to the nearest item marker.
#include "engine/widgets/scroll_picker.h"

#include <cmath>

#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/time.h"

namespace engine {

float ScrollPicker::ContentXFor(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size()) || !items[static_cast<size_t>(index)]) return 0.0f;
    return -items[static_cast<size_t>(index)]->transform.localPosition.x;
}

int ScrollPicker::NearestItem() const {
    if (!content || items.empty()) return 0;
    float x = content->transform.localPosition.x;
    int best = 0;
    float bestDistance = 1e30f;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        float d = std::fabs(ContentXFor(i) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void ScrollPicker::ScrollToItem(int index, bool animated) {
    if (items.empty() || !content) return;
    if (index < 0) index = 0;
    if (index >= static_cast<int>(items.size())) index = static_cast<int>(items.size()) - 1;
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

// A finger on the content takes over from a snap still under way.
void ScrollPicker::OnBeginDrag(const PointerEventData& e) {
    snapping_ = false;
    ScrollRect::OnBeginDrag(e);
}

void ScrollPicker::OnEndDrag(const PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    ScrollToItem(NearestItem(), true);
}

void ScrollPicker::Update() {
    if (!snapping_ || !content) return;
    snapElapsed_ += Time::deltaTime();
    float t = snapDuration > 0 ? snapElapsed_ / snapDuration : 1.0f;
    if (t >= 1.0f) {
        t = 1.0f;
        snapping_ = false;
    }
    content->transform.localPosition.x = snapFrom_ + (snapTo_ - snapFrom_) * Evaluate(Ease::OutQuad, t);
}

}  // namespace engine
