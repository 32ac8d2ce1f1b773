// Turns SDL events into the engine's input: mouse and touch into pointer events in layout units (window
// points -> drawable pixels -> the fitted canvas), Escape and the platform back key into the back key,
// Tab, Shift+Tab, the arrows, Enter, Space, H and S into the keys that move and press the focus,
// the window's focus into the world's focus (which the game hears, and pauses a level on), and minimising
// (and, on a phone-like build, losing focus) into the world's background state.
// Mouse events that SDL makes up from touches, and touches it makes up from the mouse, are ignored, so
// one tap or click never counts twice.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/math.h"
#include "engine/world.h"
#include "platform/sdl/canvas_viewport.h"

namespace sdl {

class EventTranslator {
public:
    static constexpr int kMousePointerId = -1;

    // pauseOnFocusLoss: a phone-like build pauses when the window loses focus, as a phone app would.
    EventTranslator(engine::World& world, bool pauseOnFocusLoss);

    // Window size in points and drawable size in pixels (they differ on high-DPI screens), and what the
    // screen keeps clear at its edges, in drawable pixels. The world hears the screen's shape from here.
    void SetGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight,
                     engine::ScreenInsets insets = {});
    void Handle(const SDL_Event& event);
    bool quitRequested() const { return quit_; }

    // The canvas point under a window position in points.
    engine::Vec2 WindowToCanvas(float x, float y) const;

private:
    void QueuePointer(engine::RawPointerEvent::Type type, int id, engine::Vec2 canvas);
    int FingerPointer(SDL_FingerID finger, bool create);
    void UpdateBackground();

    engine::World& world_;
    bool pauseOnFocusLoss_;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    CanvasViewport viewport_{1, 1};
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    bool minimised_ = false;
    bool focused_ = true;
    bool quit_ = false;
};

}  // namespace sdl
