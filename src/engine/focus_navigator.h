// The keyboard focus: which control of the current page the keys act on, and the ring that shows it.
//
// A control is anything with a click handler that a tap on its centre would reach right now: active,
// on screen, not covered by another control, a dialog's blocker or a full-screen layer. So the focus
// never rests where a tap could not land, and a dialog takes it simply by covering the page. Tab and
// Shift+Tab walk the controls in reading order (rows from the top, left to right), with a FocusGrid
// (the board) counted as one stop; the arrow keys move to the nearest control in their direction,
// within the grid on a board, and on to a picker's next page at its side. Enter and Space tap the focused control, H and S the control a
// KeyShortcut names: a real tap, down and up at its centre, so the same handlers and rules apply.
// When the focused control is covered, the focus moves to the page that covers it and comes back once
// it is uncovered. The ring is drawn only after a key was used and goes at the next pointer tap.
// Nothing here walks the scene until a key is pressed.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class GameObject;
class World;
class FocusGrid;

class FocusNavigator {
public:
    // The pointer id of the taps keys make; they do not hide the ring.
    static constexpr int kKeyPointerId = -100;

    explicit FocusNavigator(World& world);

    // At the input step, before the frame's pointer events: moves the focus, or queues a tap.
    void HandleKeys(const std::vector<Key>& keys);
    // A real pointer went down: the ring goes.
    void OnPointerDown(int pointerId);
    // After the frame's input: keeps the focus on a control that can be tapped, and the ring on it.
    void AfterInput();

    // The current page's controls in reading order, grids as their focused (or first) piece.
    std::vector<GameObject*> Controls() const;
    // Every control a tap could reach now, grid pieces included, in reading order.
    std::vector<GameObject*> AllTappable() const;
    // Whether a tap on the object's centre would reach it now.
    bool CanTap(const GameObject* object) const;
    // Focuses an object (the screen-reader layer follows the page this way); false if it cannot be tapped.
    bool Focus(GameObject* object);
    // Taps the object as the keys do; false (and nothing happens) when a tap could not reach it.
    bool Press(GameObject* object);

    GameObject* focused() const { return focused_.get(); }
    bool ringShown() const { return keyboardUsed_ && focused_; }
    // Counts up at every change of the focus or of the ring's showing.
    unsigned revision() const { return revision_; }
    // The grid an object belongs to, if any.
    static FocusGrid* GridOf(const GameObject* object);

    // The ring: an outer band and an inner line around the control.
    Color ringOuter = Color::FromBytes(92, 58, 40);   // dark ink, seen on light and bright faces alike
    Color ringInner = Color::FromBytes(255, 214, 64);  // a warm yellow, seen on the dark band
    float ringMargin = 10.0f;

private:
    void SetFocus(GameObject* object);
    void Move(Key key);
    void Step(int direction);
    bool TurnPage(int direction);
    void Repair();
    void UpdateRing();
    Vec2 Centre(const GameObject* object) const;

    World& world_;
    Ref<GameObject> focused_;
    std::vector<Ref<GameObject>> covered_;  // controls the focus left when something covered them
    Ref<GameObject> lastTile_;  // the board's piece last focused, where Tab comes back to
    Ref<GameObject> ring_;
    bool keyboardUsed_ = false;
    unsigned revision_ = 0;
    Vec2 lastCentre_;
    bool lastInGrid_ = false;
};

}  // namespace engine
