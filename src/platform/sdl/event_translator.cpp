// SDL event translation.
#include "platform/sdl/event_translator.h"

#include <algorithm>
#include <optional>

namespace sdl {
namespace {

// The keys the game hears; the rest (and any with Ctrl, Alt or the system key held) are the desktop's.
std::optional<engine::Key> KeyOf(const SDL_Keysym& keysym) {
    using engine::Key;
    // Tested ahead of the modifier check, so Escape and the back key get through even while Ctrl,
    // Alt or the system key is held.
    if (keysym.sym == SDLK_ESCAPE || keysym.sym == SDLK_AC_BACK) return Key::Escape;
    // Shift is left out of this mask on purpose: with it, Shift+Tab would stop here and never
    // become BackTab below.
    if (keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
    switch (keysym.sym) {
        case SDLK_TAB: return (keysym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_h: return Key::H;
        case SDLK_s: return Key::S;
        default: return std::nullopt;
    }
}

// A held arrow or Tab walks on, as in any program; a held Enter, Space or letter presses once.
bool Repeats(engine::Key key) {
    using engine::Key;
    // Escape is not in this list either, so holding it or the back key down sends a single press.
    return key == Key::Tab || key == Key::BackTab || key == Key::Up || key == Key::Down || key == Key::Left ||
           key == Key::Right;
}

}  // namespace

// The world is kept by reference and must outlive the translator. Until SetGeometry is called,
// window and output both count as 1 by 1, so positions mean nothing yet.
EventTranslator::EventTranslator(engine::World& world, bool pauseOnFocusLoss)
    : world_(world), pauseOnFocusLoss_(pauseOnFocusLoss) {}

void EventTranslator::SetGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight,
                                  engine::ScreenInsets insets) {
    // WindowToCanvas divides by both sizes, so a window reported as 0 wide or high is held at 1.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    viewport_ = CanvasViewport(outputWidth, outputHeight, insets);
    // The area comes from the viewport just replaced, so this has to follow the assignment above.
    world_.SetScreenArea(viewport_.area());
}

engine::Vec2 EventTranslator::WindowToCanvas(float x, float y) const {
    // With a window 400 points wide and an output of 800 pixels, x = 100 becomes pixel 200.
    // Nothing is clamped: a drag that leaves the window gives a point outside it.
    const float px = x * static_cast<float>(viewport_.outputWidth()) / static_cast<float>(windowWidth_);
    const float py = y * static_cast<float>(viewport_.outputHeight()) / static_cast<float>(windowHeight_);
    return viewport_.PixelToCanvas({px, py});
}

void EventTranslator::QueuePointer(engine::RawPointerEvent::Type type, int id, engine::Vec2 canvas) {
    engine::RawPointerEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = canvas;
    world_.QueuePointer(e);
}

// Gives the pointer id held by a finger. An unknown finger gets a new id if create is set,
// otherwise -2, which can be neither the mouse's -1 nor a finger's id, as those count from 0.
int EventTranslator::FingerPointer(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -2;
    auto taken = [&](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; });
    };
    // With ids 0, 1 and 2 held and 1 lifted, the next finger gets 1, not 3.
    int id = 0;  // the lowest id no finger holds, as a phone numbers its touches
    while (taken(id)) ++id;
    fingers_[finger] = id;
    return id;
}

// Works out both states afresh from the flags, so the order of events does not matter: a minimised
// window that gains focus stays in the background until minimised_ is cleared as well.
void EventTranslator::UpdateBackground() {
    world_.SetFocused(focused_);
    world_.SetInBackground(minimised_ || (pauseOnFocusLoss_ && !focused_));
}

void EventTranslator::Handle(const SDL_Event& e) {
    using Type = engine::RawPointerEvent::Type;
    switch (e.type) {
        // Only raises a flag, which nothing here lowers again; the caller learns of it through
        // quitRequested().
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            QueuePointer(Type::Down, kMousePointerId,
                         WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Movement with no button held is dropped, so the world hears of drags but not of
            // hovering.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            QueuePointer(Type::Move, kMousePointerId,
                         WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not taken here is dropped, so an Up from the mouse always
            // has its Down.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            QueuePointer(Type::Up, kMousePointerId,
                         WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes up from mouse clicks (SDL_MOUSE_TOUCH_EVENTS=1) are the mouse's own again.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Finger positions are fractions of the window.
            engine::Vec2 canvas = WindowToCanvas(e.tfinger.x * static_cast<float>(windowWidth_),
                                                 e.tfinger.y * static_cast<float>(windowHeight_));
            if (e.type == SDL_FINGERDOWN) {
                QueuePointer(Type::Down, FingerPointer(e.tfinger.fingerId, true), canvas);
            } else {
                int id = FingerPointer(e.tfinger.fingerId, false);
                if (id == -2) break;  // a finger that went down before we were watching
                QueuePointer(e.type == SDL_FINGERUP ? Type::Up : Type::Move, id, canvas);
                // Erased only after the Up is queued, since the id is looked up in this map; from
                // here a new finger may take it.
                if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
            // The first press of any known key passes; later ones from holding it pass only for
            // keys that Repeats allows.
            if (auto key = KeyOf(e.key.keysym); key && (!e.key.repeat || Repeats(*key))) world_.QueueKeyDown(*key);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            minimised_ = true;
            UpdateBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimised_ = false;
            UpdateBackground();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                // Returns rather than breaks, so moves, resizes and the like do not send the world
                // its focus and background state again.
                default: return;
            }
            UpdateBackground();
            break;
        default: break;
    }
}

}  // namespace sdl
