// The pager: page layout, jumps and glides, the fast-swipe rule and the indicators.
#include "ui/scroll_snap_rect.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/widgets/button.h"

namespace {
// Brings a page into view by moving the content to the negated local position of that page's
// child. Start fills _pagePositions with these targets, and jumps, glides and the nearest-page
// search read them, so none of them moves anything before that. A drag stops a running glide, and
// its release picks a target that Update then approaches frame by frame. _currentPage is the last
// page jumped or glided to, even while the content is still on its way; the indicators instead
// follow the page nearest to the content as it moves.
float SquaredDistance(engine::Vec2 a, engine::Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
}  // namespace

engine::Vec2 ScrollSnapRect::ContentPosition() const {
    if (!_container) return {};
    return _container->transform.localPosition.xy();
}

void ScrollSnapRect::SetContentPosition(engine::Vec2 p) {
    if (!_container) return;
    _container->transform.localPosition.x = p.x;
    _container->transform.localPosition.y = p.y;
}

void ScrollSnapRect::Start() {
    _scrollRectComponent = GetComponent<engine::ScrollRect>();
    _scrollRectRect = gameObject();
    if (_scrollRectComponent) _container = _scrollRectComponent->content;
    _pageCount = _container ? static_cast<int32_t>(_container->children().size()) : 0;

    // Exactly one enabled axis decides the direction. Both, neither or a missing scroll view end
    // in the warning and a horizontal pager.
    const bool h = _scrollRectComponent && _scrollRectComponent->horizontal;
    const bool v = _scrollRectComponent && _scrollRectComponent->vertical;
    if (h && !v) {
        _horizontal = true;
    } else if (v && !h) {
        _horizontal = false;
    } else {
        engine::Log::Warning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }

    _lerp = false;
    // The order matters: SetPage does nothing while _pagePositions is empty, and InitPageSelection
    // resets the remembered indicator to -1, so the SetPageSelection after it marks the starting
    // page even when that is page 0.
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    SetPageSelection(_currentPage);

    // The listeners capture a Ref and test it at each click instead of relying on a raw this.
    engine::Ref<ScrollSnapRect> self(this);
    if (nextButton)
        if (auto* button = nextButton->GetComponent<engine::Button>())
            button->onClick.AddListener([self] {
                if (self) self->NextScreen();
            });
    if (prevButton)
        if (auto* button = prevButton->GetComponent<engine::Button>())
            button->onClick.AddListener([self] {
                if (self) self->PreviousScreen();
            });
}

void ScrollSnapRect::SetPagePositions() {
    _pagePositions.clear();
    if (!_container || !_scrollRectRect) return;
    const engine::Vec2 view = _scrollRectRect->transform.sizeDelta;
    // The page size is cut to a whole number, and every offset below is a multiple of it added to
    // one constant, so neighbouring pages stay exactly s apart even when the halves round down.
    const int s = static_cast<int>(_horizontal ? view.x : view.y);
    // A drag of a full page or more is not a quick swipe; it settles on the nearest page instead.
    _fastSwipeThresholdMaxLimit = s;
    const int total = _pageCount * s;
    const engine::Vec2 size = _horizontal ? engine::Vec2{static_cast<float>(total), 0.0f}
                                          : engine::Vec2{0.0f, static_cast<float>(total)};
    _container->transform.sizeDelta = size;
    SetContentPosition(
        {static_cast<float>(static_cast<int>(size.x) / 2), static_cast<float>(static_cast<int>(size.y) / 2)});
    const auto children = _container->children();
    for (int i = 0; i < _pageCount && i < static_cast<int>(children.size()); ++i) {
        // Pages are centred around the content's origin. With three pages of 1000 the horizontal
        // places are -1000, 0 and 1000, giving content targets 1000, 0 and -1000. Vertically the
        // first page is on top, so the places run 1000, 0, -1000.
        engine::Vec2 place = _horizontal ? engine::Vec2{static_cast<float>(s / 2 - total / 2 + i * s), 0.0f}
                                         : engine::Vec2{0.0f, static_cast<float>(total / 2 - s / 2 - i * s)};
        engine::Vec3& p = children[static_cast<size_t>(i)]->transform.localPosition;
        p.x = place.x;
        p.y = place.y;
        _pagePositions.push_back({-place.x, -place.y});
    }
}

void ScrollSnapRect::SetPage(int aPageIndex) {
    if (_pagePositions.empty()) return;
    aPageIndex = std::clamp(aPageIndex, 0, static_cast<int>(_pagePositions.size()) - 1);
    SetContentPosition(_pagePositions[static_cast<size_t>(aPageIndex)]);
    _currentPage = aPageIndex;
}

void ScrollSnapRect::LerpToPage(int aPageIndex) {
    if (_pagePositions.empty()) return;
    // Clamping makes the ends firm: NextScreen on the last page glides back to that same page
    // rather than wrapping around.
    aPageIndex = std::clamp(aPageIndex, 0, static_cast<int>(_pagePositions.size()) - 1);
    _lerpTo = _pagePositions[static_cast<size_t>(aPageIndex)];
    _lerp = true;
    _currentPage = aPageIndex;
}

void ScrollSnapRect::NextScreen() { LerpToPage(_currentPage + 1); }
void ScrollSnapRect::PreviousScreen() { LerpToPage(_currentPage - 1); }

void ScrollSnapRect::Update() {
    if (!_lerp || !_container) return;
    // Each frame covers a share of the remaining distance, so the glide slows as it nears the
    // target. At rate 10 and a frame of 0.02 s the share is 0.2; the clamp to 1 keeps a long frame
    // from overshooting.
    const float t = std::clamp(decelerationRate * engine::Time::deltaTime(), 0.0f, 1.0f);
    const engine::Vec2 p = ContentPosition();
    SetContentPosition({p.x + t * (_lerpTo.x - p.x), p.y + t * (_lerpTo.y - p.y)});
    // Shrinking steps would creep towards the target without a clear end, so within half a unit
    // (0.25 squared) the content snaps to it. Clearing the velocity keeps leftover scroll motion
    // from pulling the page off its place.
    if (SquaredDistance(ContentPosition(), _lerpTo) < 0.25f) {
        SetContentPosition(_lerpTo);
        _lerp = false;
        if (_scrollRectComponent) _scrollRectComponent->velocity = {};
    }
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

// Compares squared distances, which order the same as real ones without a square root. On a tie
// the lower index wins, and with no pages the current page is returned.
int ScrollSnapRect::GetNearestPage() const {
    const engine::Vec2 p = ContentPosition();
    int nearest = _currentPage;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < _pagePositions.size(); ++i) {
        const float d = SquaredDistance(p, _pagePositions[i]);
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ScrollSnapRect::OnBeginDrag(const engine::PointerEventData&) {
    _dragging = false;
    // Without this Update would keep pulling the content towards the old target against the
    // finger.
    _lerp = false;
}

void ScrollSnapRect::OnDrag(const engine::PointerEventData&) {
    // The first drag event after OnBeginDrag only records the start time and position, from which
    // OnEndDrag measures the swipe.
    if (!_dragging) {
        _dragging = true;
        _timeStamp = engine::Time::unscaledTime();
        _startPosition = ContentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::OnEndDrag(const engine::PointerEventData&) {
    const engine::Vec2 p = ContentPosition();
    // The signs differ so that a positive d means "next" on both axes: later pages are reached by
    // moving the content left or up. From x 0 to -150, d is 150.
    const float d = _horizontal ? _startPosition.x - p.x : p.y - _startPosition.y;
    const float magnitude = d < 0 ? -d : d;
    // All three limits are strict. With the default values and a page of 1000, a drag of 150 in
    // 0.2 s turns one page, while one of 100, or one lasting 0.3 s, goes to the nearest page.
    const bool fast = engine::Time::unscaledTime() - _timeStamp < fastSwipeThresholdTime &&
                      magnitude > static_cast<float>(fastSwipeThresholdDistance) &&
                      magnitude < static_cast<float>(_fastSwipeThresholdMaxLimit);
    if (fast) {
        LerpToPage(d > 0 ? _currentPage + 1 : _currentPage - 1);
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}

void ScrollSnapRect::InitPageSelection() {
    // Missing sprites turn the indicators off quietly, as they are optional; a wrong icon count is
    // reported as well.
    if (!unselectedPage || !selectedPage) {
        _showPageSelection = false;
        return;
    }
    if (!pageSelectionIcons || static_cast<int>(pageSelectionIcons->children().size()) != _pageCount) {
        engine::Log::Warning("Different count of pages and selection icons - will not show page selection");
        _showPageSelection = false;
        return;
    }
    _showPageSelection = true;
    _previousPageSelectionIndex = -1;
    _pageSelectionImages.clear();
    _hasPageSelectionImages = true;
    const auto icons = pageSelectionIcons->children();
    for (size_t i = 0; i < icons.size(); ++i) {
        engine::Image* image = icons[i]->GetComponent<engine::Image>();
        if (!image)
            engine::Log::Warning("Page selection icon at position " + std::to_string(i) +
                                 " is missing Image component");
        // An entry is added even for a missing image, so that list index and page index stay the
        // same; SetPageSelection skips the empty ones.
        _pageSelectionImages.emplace_back(image);
    }
}

void ScrollSnapRect::SetPageSelection(int aPageIndex) {
    // Called on every frame of a glide, so an unchanged page returns before any icon is touched.
    if (aPageIndex == _previousPageSelectionIndex) return;
    if (_hasPageSelectionImages) {
        auto show = [this](int index, const engine::SpriteRef& sprite) {
            if (index < 0 || index >= static_cast<int>(_pageSelectionImages.size())) return;
            engine::Image* image = _pageSelectionImages[static_cast<size_t>(index)].get();
            if (!image) return;
            image->sprite = sprite;
            if (sprite && sprite->width > 0 && sprite->height > 0)
                image->gameObject()->transform.sizeDelta = {static_cast<float>(sprite->width),
                                                            static_cast<float>(sprite->height)};
        };
        // Just the icon left behind and the new one change; the others keep the sprite they
        // already have. At -1 there is no earlier icon to reset.
        if (_previousPageSelectionIndex >= 0) show(_previousPageSelectionIndex, unselectedPage);
        show(aPageIndex, selectedPage);
    }
    _previousPageSelectionIndex = aPageIndex;
}
