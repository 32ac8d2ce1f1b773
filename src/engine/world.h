// The world runs the frame. One function, Frame(), fixes the order everything happens in:
//   1 clock   2 input   3 Start, then Update   4 routines   5 tweens   6 render   7 end-of-frame routines
//   8 deferred destroys (and a pending scene load)
// It owns the scene, the schedulers and one backend of each kind.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/announcements.h"
#include "engine/backends.h"
#include "engine/canvas_fit.h"
#include "engine/focus_navigator.h"
#include "engine/input.h"
#include "engine/pool.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/tween.h"

namespace engine {

struct WorldBackends {
    Renderer* renderer = nullptr;  // none: nothing is drawn
    AudioDevice* audio = nullptr;  // none: silent
    Device* device = nullptr;
    PrefsStore* prefs = nullptr;
};

class World {
public:
    explicit World(WorldBackends backends);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static facades (Time, Prefs, Random users, ...) talk to: the newest one alive. With
    // none alive, an error is logged once and a stand-in world that draws, plays and keeps nothing answers.
    static World& Current();
    static bool HasCurrent();

    // Runs one frame with the given real time since the previous one.
    void Frame(double realDeltaSeconds);
    // While in the background no game frame runs; the first frame back is clamped.
    void SetInBackground(bool value);
    bool inBackground() const { return inBackground_; }
    // The window's keyboard focus, as the platform reports it (another window took it, or a call came
    // in on a phone). Each change reaches the focus listeners, in order, at the input step of the next
    // frame that runs, so game code hears it inside a frame; a loss and regain while in the background
    // are both heard on the first frame back.
    void SetFocused(bool value);
    bool focused() const { return focused_; }
    using FocusListener = std::function<void(bool hasFocus)>;
    int AddFocusListener(FocusListener listener);  // returns the id RemoveFocusListener takes
    void RemoveFocusListener(int id);

    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }
    RoutineScheduler& routines() { return routines_; }
    TweenRunner& tweens() { return tweens_; }
    PoolStore& pool() { return pool_; }
    AudioDevice& audio() { return *audio_; }
    Device& device() { return *device_; }
    PrefsStore& prefs() { return *prefs_; }
    Renderer* renderer() { return renderer_; }
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }

    // The screen's shape in layout units, as the platform last reported it (the portrait 1080 x 1920
    // canvas until it does). A change bumps screenRevision, which anchored objects follow.
    void SetScreenArea(const ScreenArea& area);
    const ScreenArea& screenArea() const { return screenArea_; }
    unsigned screenRevision() const { return screenRevision_; }

    // Clock.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    float timeScale = 1.0f;
    bool reduceMotion = false;  // see Screen::reduceMotion
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;
    unsigned long long frameCount() const { return frame_; }
    bool inFrame() const { return inFrame_; }
    // Objects alive (active or not, pooled ones included).
    size_t objectCount() const { return objects_.size(); }
    // Components in the per-frame list (those whose class has Update).
    size_t tickingCount() const { return ticking_.size(); }
    bool inEndOfFrame() const { return phase_ == Phase::EndOfFrame; }

    // Input, queued by the platform and dispatched at step 2.
    void QueuePointer(RawPointerEvent event) { pointerQueue_.push_back(event); }
    void QueueKeyDown(Key key) { keyQueue_.push_back(key); }
    bool GetKeyDown(Key key) const;  // the raw state, whoever asks
    // Whether a pointer went down during this frame's input step.
    bool pointerWentDown() const { return pointerDownFrame_ == frame_ && frame_ != 0; }
    GameObject* Raycast(Vec2 canvasPoint) const;  // topmost raycast target (inside the input layer), or none
    // Raycast for many points in one walk of the scene: the hit of each point, in order.
    std::vector<GameObject*> RaycastAll(const std::vector<Vec2>& canvasPoints) const;
    // The keyboard focus over the page's controls and the board's tiles (engine/focus_navigator.h).
    FocusNavigator& focus() { return focus_; }
    const FocusNavigator& focus() const { return focus_; }
    // What the game tells a screen reader (engine/announcements.h).
    Announcements& announcements() { return announcements_; }
    float dragThreshold = 10.0f;

    // A full-screen layer that takes all input while it is up, as an ad does on a phone: taps reach only
    // objects under it, and keys (and the news of a pointer going down) only readers under it. A key
    // press is spent for every other reader in the frame the layer goes, so the press that closes the
    // layer reaches nothing behind it.
    void SetInputLayer(GameObject* layer);  // none: every object hears the input again
    bool HearsInput(const GameObject* reader) const;
    // Game time stands still while any holder holds it, whatever the time scale says. The time scale
    // stays what the pages set, so the game goes on at the right pace once the last holder lets go.
    void HoldGameTime(const void* holder, bool hold);
    bool gameTimeHeld() const { return !timeHolders_.empty(); }

    // Objects.
    GameObject* CreateObject(const std::string& name, GameObject* parent);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void MarkPersistent(GameObject* object);
    void RegisterScene(const std::string& name, std::function<void()> builder);
    void LoadScene(const std::string& name);

    void RequestCapture(const std::string& path) { captures_.push_back(path); }
    // A run nobody watches (headless, writing pictures) draws only the frames it captures.
    bool renderOnlyCaptures = false;

    // The program is asked to end: the loop that drives the world stops after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Called by GameObject and Component as the tree changes.
    void OnComponentAdded(Component* component, bool ticks);
    void OnActivationChanged(GameObject* object, bool nowActive);
    void OnComponentEnabledChanged(Component* component);
    void OnRootChanged(GameObject* object, bool isRoot);

private:
    enum class Phase { Idle, Clock, Input, Update, Routines, Tweens, Render, EndOfFrame, Destroy };
    struct PointerState {
        Ref<GameObject> pressed;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging = false;
    };

    void DispatchInput();
    void DispatchFocus();
    void DispatchPointer(const RawPointerEvent& event);
    void RunStartAndUpdate();
    void RunDestroys();
    void FreeObject(GameObject* object);
    void ReleaseWithoutCallbacks() noexcept;  // frees every object and allocates nothing
    void FreeComponent(Component* component, bool objectActive);
    void LoadSceneNow(const std::string& name);
    void ActivateComponents(GameObject* object);
    void DeactivateComponents(GameObject* object);

    Scene scene_;
    RoutineScheduler routines_;
    TweenRunner tweens_;
    PoolStore pool_;
    FocusNavigator focus_{*this};
    Announcements announcements_;
    Renderer* renderer_;
    AudioDevice* audio_;
    Device* device_;
    PrefsStore* prefs_;
    std::unique_ptr<AudioDevice> silentAudio_;
    std::unique_ptr<Device> nullDevice_;
    std::unique_ptr<PrefsStore> memoryPrefs_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> ticking_;  // creation order; holes are compacted after destroys
    std::vector<Component*> unstarted_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::map<std::string, std::function<void()>> sceneBuilders_;
    std::string pendingScene_;
    std::vector<std::string> captures_;
    ScreenArea screenArea_;
    unsigned screenRevision_ = 0;

    std::deque<RawPointerEvent> pointerQueue_;
    std::vector<Key> keyQueue_;
    std::vector<Key> keysDown_;
    std::map<int, PointerState> pointers_;
    std::vector<bool> focusQueue_;
    std::vector<std::pair<int, FocusListener>> focusListeners_;
    int nextFocusListener_ = 1;
    bool focused_ = true;
    bool heardFocused_ = true;  // the focus the listeners were last told of
    Ref<GameObject> inputLayer_;
    unsigned long long inputLayerGoneFrame_ = 0;
    unsigned long long pointerDownFrame_ = 0;
    std::vector<const void*> timeHolders_;

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    unsigned long long frame_ = 0;
    unsigned long long serial_ = 0;
    bool inFrame_ = false;
    bool inBackground_ = false;
    bool quitRequested_ = false;
    bool clampNextFrame_ = false;
    // Lifecycle callbacks running outside a frame: destroys they ask for wait for the next frame, since
    // the code that made the call (AddComponent's caller, a scene builder) may still hold the pointer.
    int callbackDepth_ = 0;
    Phase phase_ = Phase::Idle;
    World* previous_ = nullptr;
};

}  // namespace engine
