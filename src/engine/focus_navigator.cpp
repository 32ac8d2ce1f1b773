// The keyboard focus and its ring.
#include "engine/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/focus_grid.h"
#include "engine/widgets/image.h"
#include "engine/widgets/key_shortcut.h"
#include "engine/widgets/polyline.h"
#include "engine/widgets/scroll_picker.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr size_t kMostCovered = 16;  // dialogs over dialogs: deeper than any page goes

bool TakesClicks(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled() || !dynamic_cast<IPointerClickHandler*>(c.get())) continue;
        if (const auto* button = dynamic_cast<const Button*>(c.get()); button && !button->interactable) continue;
        return true;
    }
    return false;
}

// Where a tap bubbles up to from what it hit, as the world's dispatch does.
const GameObject* ClickTarget(const GameObject* hit) {
    for (const GameObject* go = hit; go; go = go->parent())
        for (const auto& c : go->components())
            if (c->isActiveAndEnabled() && dynamic_cast<IPointerClickHandler*>(c.get())) return go;
    return nullptr;
}

Vec2 Direction(Key key) {
    switch (key) {
        case Key::Up: return {0, 1};
        case Key::Down: return {0, -1};
        case Key::Left: return {-1, 0};
        default: return {1, 0};
    }
}

}  // namespace

FocusNavigator::FocusNavigator(World& world) : world_(world) {}

FocusGrid* FocusNavigator::GridOf(const GameObject* object) {
    for (const GameObject* go = object ? object->parent() : nullptr; go; go = go->parent())
        if (auto* grid = go->GetComponent<FocusGrid>(); grid && grid->isActiveAndEnabled()) return grid;
    return nullptr;
}

Vec2 FocusNavigator::Centre(const GameObject* object) const {
    return object->LocalToCanvas().Apply(object->transform.rect().center());
}

bool FocusNavigator::CanTap(const GameObject* object) const {
    if (!object || !object->activeInHierarchy() || !TakesClicks(*object)) return false;
    const Vec2 centre = Centre(object);
    if (!world_.screenArea().visible.Contains(centre)) return false;
    return ClickTarget(world_.Raycast(centre)) == object;
}

std::vector<GameObject*> FocusNavigator::AllTappable() const {
    // Every control that takes clicks, then one walk of the scene to see which a tap on its centre reaches.
    std::vector<GameObject*> candidates;
    std::vector<Vec2> centres;
    const Rect visible = world_.screenArea().visible;
    world_.scene().Walk([&](GameObject& go) {
        if (&go == ring_.get() || !TakesClicks(go)) return;
        const Vec2 centre = Centre(&go);
        if (!visible.Contains(centre)) return;
        candidates.push_back(&go);
        centres.push_back(centre);
    });
    const std::vector<GameObject*> hits = world_.RaycastAll(centres);
    std::vector<GameObject*> found;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (ClickTarget(hits[i]) == candidates[i]) found.push_back(candidates[i]);
    // Reading order: rows from the top, each left to right. A row is what lies within half the height of
    // its first (highest) control, so a row of controls of different heights stays one row.
    std::vector<std::pair<Vec2, GameObject*>> placed;
    for (GameObject* go : found) placed.emplace_back(Centre(go), go);
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first.y > b.first.y; });
    std::vector<GameObject*> ordered;
    size_t rowStart = 0;
    while (rowStart < placed.size()) {
        const float rowY = placed[rowStart].first.y;
        const float tolerance = std::max(20.0f, placed[rowStart].second->CanvasRect().height * 0.5f);
        size_t rowEnd = rowStart + 1;
        while (rowEnd < placed.size() && rowY - placed[rowEnd].first.y <= tolerance) ++rowEnd;
        std::stable_sort(placed.begin() + static_cast<long>(rowStart), placed.begin() + static_cast<long>(rowEnd),
                         [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
        for (size_t i = rowStart; i < rowEnd; ++i) ordered.push_back(placed[i].second);
        rowStart = rowEnd;
    }
    return ordered;
}

std::vector<GameObject*> FocusNavigator::Controls() const {
    const std::vector<GameObject*> all = AllTappable();
    GameObject* lastTile = lastTile_.get();
    const FocusGrid* lastGrid = CanTap(lastTile) ? GridOf(lastTile) : nullptr;
    std::vector<GameObject*> out;
    std::vector<const FocusGrid*> seen;
    for (GameObject* go : all) {
        const FocusGrid* grid = GridOf(go);
        if (!grid) {
            out.push_back(go);
            continue;
        }
        if (std::find(seen.begin(), seen.end(), grid) != seen.end()) continue;
        seen.push_back(grid);
        // The board's stop is the piece last focused on it, else its first.
        out.push_back(grid == lastGrid ? lastTile : go);
    }
    return out;
}

void FocusNavigator::SetFocus(GameObject* object) {
    if (focused_.get() == object) return;
    focused_ = object;
    if (GridOf(object)) lastTile_ = object;
    ++revision_;
}

bool FocusNavigator::Focus(GameObject* object) {
    if (!CanTap(object)) return false;
    SetFocus(object);
    return true;
}

bool FocusNavigator::Press(GameObject* object) {
    if (!CanTap(object)) return false;
    const Vec2 centre = Centre(object);
    world_.QueuePointer({RawPointerEvent::Type::Down, kKeyPointerId, centre});
    world_.QueuePointer({RawPointerEvent::Type::Up, kKeyPointerId, centre});
    return true;
}

void FocusNavigator::Step(int direction) {
    const std::vector<GameObject*> controls = Controls();
    if (controls.empty()) return;
    auto it = std::find(controls.begin(), controls.end(), focused_.get());
    if (it == controls.end()) {
        SetFocus(direction > 0 ? controls.front() : controls.back());
        return;
    }
    const long count = static_cast<long>(controls.size());
    const long index = ((it - controls.begin()) + direction + count) % count;
    SetFocus(controls[static_cast<size_t>(index)]);
}

// The nearest control in the arrow's direction: one in line with the focus (its row or column) first,
// however far (that is how empty cells are skipped), else the nearest beyond it, off the line.
void FocusNavigator::Move(Key key) {
    if (!CanTap(focused_.get())) {
        Step(+1);
        return;
    }
    const FocusGrid* grid = GridOf(focused_.get());
    std::vector<GameObject*> group;
    if (grid) {
        for (GameObject* go : AllTappable())
            if (GridOf(go) == grid) group.push_back(go);
    } else {
        group = Controls();
    }
    const Vec2 from = Centre(focused_.get());
    const Vec2 d = Direction(key);
    const Rect box = focused_->CanvasRect();
    const float inLine = 0.5f * (d.x != 0.0f ? box.height : box.width);
    GameObject* bestInLine = nullptr;
    GameObject* bestOff = nullptr;
    float bestInLineScore = std::numeric_limits<float>::max();
    float bestOffScore = std::numeric_limits<float>::max();
    for (GameObject* go : group) {
        if (go == focused_.get()) continue;
        const Vec2 delta = Centre(go) - from;
        const float along = delta.x * d.x + delta.y * d.y;
        const float across = std::fabs(delta.x * d.y - delta.y * d.x);
        if (along < 1.0f) continue;
        if (across < inLine) {
            if (along < bestInLineScore) bestInLineScore = along, bestInLine = go;
        } else if (along + 2.0f * across < bestOffScore) {
            bestOffScore = along + 2.0f * across, bestOff = go;
        }
    }
    // At a picker page's side the next page comes into view, as a swipe would bring it.
    if (!bestInLine && (key == Key::Left || key == Key::Right) && TurnPage(key == Key::Right ? +1 : -1)) return;
    if (GameObject* next = bestInLine ? bestInLine : bestOff) SetFocus(next);
}

bool FocusNavigator::TurnPage(int direction) {
    GameObject* from = focused_.get();
    ScrollPicker* picker = nullptr;
    for (GameObject* go = from ? from->parent() : nullptr; go && !picker; go = go->parent())
        if (auto* p = go->GetComponent<ScrollPicker>(); p && p->isActiveAndEnabled()) picker = p;
    if (!picker) return false;
    const auto items = picker->Items();
    const int next = picker->currentItem() + direction;
    if (next < 0 || next >= static_cast<int>(items.size())) return false;
    const float rowY = Centre(from).y;
    picker->ScrollToItem(next, false);
    // On the new page: the control of the same row nearest the side the focus came in by.
    const GameObject* page = items[static_cast<size_t>(next)]->gameObject();
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* go : AllTappable()) {
        bool under = false;
        for (const GameObject* p = go; p && !under; p = p->parent()) under = p == page;
        if (!under) continue;
        const Vec2 c = Centre(go);
        const float score = std::fabs(c.y - rowY) * 4.0f + (direction > 0 ? c.x : -c.x);
        if (score < bestScore) bestScore = score, best = go;
    }
    if (best) SetFocus(best);
    return true;
}

// One tap a frame from the keys: a tap is aimed now and lands after the keys, so a second one aimed at
// the same control could land on whatever the first one uncovers (behind an ad that the first closed).
void FocusNavigator::HandleKeys(const std::vector<Key>& keys) {
    for (Key key : keys) {
        switch (key) {
            case Key::Tab:
            case Key::BackTab:
            case Key::Up:
            case Key::Down:
            case Key::Left:
            case Key::Right:
            case Key::Enter:
            case Key::Space: {
                const bool wasShown = ringShown();
                keyboardUsed_ = true;
                if (!wasShown && ringShown()) ++revision_;
                break;
            }
            default: break;
        }
        switch (key) {
            case Key::Tab: Step(+1); break;
            case Key::BackTab: Step(-1); break;
            case Key::Up:
            case Key::Down:
            case Key::Left:
            case Key::Right: Move(key); break;
            case Key::Enter:
            case Key::Space:
                if (!CanTap(focused_.get())) {
                    Step(+1);  // nothing focused yet: the first key shows where the focus is
                    break;
                }
                Press(focused_.get());
                return;
            case Key::H:
            case Key::S: {
                GameObject* target = nullptr;
                world_.scene().Walk([&](GameObject& go) {
                    if (target) return;
                    for (auto* shortcut : go.GetComponents<KeyShortcut>())
                        if (shortcut->isActiveAndEnabled() && shortcut->key == key && CanTap(&go)) target = &go;
                });
                if (!target) break;
                Press(target);
                return;
            }
            default: break;
        }
    }
}

void FocusNavigator::OnPointerDown(int pointerId) {
    if (pointerId == kKeyPointerId || !keyboardUsed_) return;
    const bool wasShown = ringShown();
    keyboardUsed_ = false;
    if (wasShown) ++revision_;
}

// A focused control that can no longer be tapped: covered (kept, to be given back once uncovered) or
// gone. The focus goes back to the newest covered control that is free again, else to the nearest piece
// of the board it was on, else to the page's first control.
void FocusNavigator::Repair() {
    GameObject* current = focused_.get();
    if (current && CanTap(current)) {
        lastCentre_ = Centre(current);
        lastInGrid_ = GridOf(current) != nullptr;
        return;
    }
    if (current && current->activeInHierarchy() &&
        std::find(covered_.begin(), covered_.end(), Ref<GameObject>(current)) == covered_.end()) {
        covered_.emplace_back(current);
        if (covered_.size() > kMostCovered) covered_.erase(covered_.begin());
    }
    covered_.erase(std::remove_if(covered_.begin(), covered_.end(),
                                  [](const Ref<GameObject>& r) { return !r || !r->activeInHierarchy(); }),
                   covered_.end());
    for (size_t i = covered_.size(); i-- > 0;) {
        if (!CanTap(covered_[i].get())) continue;
        GameObject* back = covered_[i].get();
        covered_.erase(covered_.begin() + static_cast<long>(i), covered_.end());
        SetFocus(back);
        return;
    }
    if (!keyboardUsed_ && !current) return;
    const std::vector<GameObject*> all = AllTappable();
    GameObject* next = nullptr;
    if (lastInGrid_) {
        float best = std::numeric_limits<float>::max();
        for (GameObject* go : all) {
            if (!GridOf(go)) continue;
            const Vec2 d = Centre(go) - lastCentre_;
            const float distance = d.x * d.x + d.y * d.y;
            if (distance < best) best = distance, next = go;
        }
    }
    if (!next) {
        const std::vector<GameObject*> controls = Controls();
        if (!controls.empty()) next = controls.front();
    }
    if (next || current) SetFocus(next);
    if (next) {
        lastCentre_ = Centre(next);
        lastInGrid_ = GridOf(next) != nullptr;
    }
}

void FocusNavigator::AfterInput() {
    if (!focused_ && covered_.empty() && !keyboardUsed_) return;  // no key was ever used: nothing to do
    if (focused_ || keyboardUsed_ || !covered_.empty()) Repair();
    UpdateRing();
}

void FocusNavigator::UpdateRing() {
    if (!ringShown()) {
        if (ring_ && ring_->activeSelf()) ring_->SetActive(false);
        return;
    }
    if (!ring_) {
        GameObject* ring = world_.CreateObject("FocusRing", nullptr);
        world_.MarkPersistent(ring);
        auto* outer = ring->AddComponent<Polyline>();
        outer->lineWidth = 16.0f;
        auto* inner = ring->AddComponent<Polyline>();
        inner->lineWidth = 7.0f;
        ring_ = ring;
    }
    GameObject* ring = ring_.get();
    if (!ring->activeSelf()) ring->SetActive(true);
    const auto& roots = world_.scene().roots();
    if (!roots.empty() && roots.back() != ring) ring->SetSiblingIndex(static_cast<int>(roots.size()));
    // Around the control's box on the canvas, a margin clear of its face whatever its scale, with its
    // corners rounded as the face's are (a pill, a disc, a tile), so the ring reads as the control's.
    const Rect box = focused_->CanvasRect();
    const float m = ringMargin;
    float radius = 12.0f;
    if (const auto* face = focused_->GetComponent<Image>()) {
        const Rect own = focused_->transform.rect();
        const float scale = own.height > 0.0f ? box.height / own.height : 1.0f;
        if (face->shape == ImageShape::Circle) radius = std::min(box.width, box.height) * 0.5f;
        else if (face->shape == ImageShape::RoundedRectangle || face->shape == ImageShape::Tile)
            radius = face->cornerRadius * scale;
    }
    radius = std::clamp(radius, 0.0f, std::min(box.width, box.height) * 0.5f) + m;
    const float left = box.x - m, right = box.x + box.width + m, bottom = box.y - m, top = box.y + box.height + m;
    const Vec2 centres[4] = {{right - radius, top - radius},
                             {left + radius, top - radius},
                             {left + radius, bottom + radius},
                             {right - radius, bottom + radius}};
    constexpr int kSteps = 6;  // segments a corner
    std::vector<Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kSteps; ++i) {
            const float angle = (static_cast<float>(corner) + static_cast<float>(i) / kSteps) * 1.5707963f;
            points.push_back({centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
        }
    }
    points.push_back(points.front());
    auto lines = ring->GetComponents<Polyline>();
    if (lines.size() >= 2) {
        lines[0]->points = points;
        lines[0]->color = ringOuter;
        lines[1]->points = points;
        lines[1]->color = ringInner;
    }
}

}  // namespace engine
