// A pager over a scroll view: the content holds one child per page, each one viewport wide (or high);
// after a drag the content glides to a whole page, a short quick swipe turning exactly one page.
// Optional next and previous buttons turn one page, and optional indicator icons show the current page.
// It sits next to the scroll view on the same object and takes over when the finger lifts.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_rect.h"

class ScrollSnapRect : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    int32_t startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;       // seconds of real time
    int32_t fastSwipeThresholdDistance = 100;  // layout units
    float decelerationRate = 10.0f;            // glide speed factor per second of game time
    engine::Ref<engine::GameObject> prevButton;
    engine::Ref<engine::GameObject> nextButton;
    engine::SpriteRef unselectedPage;
    engine::SpriteRef selectedPage;
    engine::Ref<engine::GameObject> pageSelectionIcons;  // one child per page

    void SetPagePositions();
    void SetPage(int aPageIndex);
    void LerpToPage(int aPageIndex);
    void InitPageSelection();
    void SetPageSelection(int aPageIndex);
    void NextScreen();
    void PreviousScreen();
    int GetNearestPage() const;

    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

    int currentPage() const { return _currentPage; }
    int pageCount() const { return _pageCount; }
    bool lerping() const { return _lerp; }
    bool showPageSelection() const { return _showPageSelection; }
    bool horizontal() const { return _horizontal; }
    const std::vector<engine::Vec2>& pagePositions() const { return _pagePositions; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec2 ContentPosition() const;
    void SetContentPosition(engine::Vec2 p);

    int32_t _fastSwipeThresholdMaxLimit = 0;
    engine::Ref<engine::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::GameObject> _scrollRectRect;
    engine::Ref<engine::GameObject> _container;
    bool _horizontal = true;
    int32_t _pageCount = 0;
    int32_t _currentPage = 0;
    bool _lerp = false;
    engine::Vec2 _lerpTo;
    std::vector<engine::Vec2> _pagePositions;
    bool _dragging = false;
    float _timeStamp = 0.0f;
    engine::Vec2 _startPosition;
    bool _showPageSelection = false;
    int32_t _previousPageSelectionIndex = 0;
    std::vector<engine::Ref<engine::Image>> _pageSelectionImages;
    bool _hasPageSelectionImages = false;  // the list exists once the indicators are set up
};
