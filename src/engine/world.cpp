// The world: the frame in its fixed order, input dispatch, the lifecycle, destroys and scene loads.
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <unordered_set>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/widgets/graphic.h"

namespace engine {
namespace {
// Process-wide: the newest world alive, which the static facades (Time, Prefs, Input, ...) talk to.
// Each world links to the one before it, so a nested world gives the outer one back when it goes.
World* g_current = nullptr;

// Used when no audio backend is given, so audio_ is set in every world and callers need no null
// check.
class SilentAudio : public AudioDevice {
public:
    void PlayOneShot(int, const AudioClip&, float) override {}
    void Start(int, const AudioClip&, bool, float) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    void SetLoop(int, bool) override {}
};

// Used when no device backend is given. It reports no network and opens no links, but its
// clipboard gives back the text last put in it.
class NullDevice : public Device {
public:
    std::string PersistentDataPath() override { return "."; }
    bool OpenURL(const std::string&) override { return false; }
    void SetSleepTimeout(int) override {}
    NetworkReachability Reachability() override { return NetworkReachability::NotReachable; }
    void SetClipboardText(const std::string& text) override { clipboard_ = text; }
    std::string ClipboardText() override { return clipboard_; }

private:
    std::string clipboard_;
};

// Walks up from an object to the first one with a component of the handler type, as taps bubble up.
template <class Handler>
GameObject* FindHandlerObject(GameObject* from) {
    // A disabled or inactive handler does not stop the walk: the search goes on to the parents.
    for (GameObject* go = from; go; go = go->parent()) {
        for (const auto& c : go->components())
            if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return go;
    }
    return nullptr;
}

// Counts a lifecycle dispatch for as long as it runs.
class CallbackScope {
public:
    // While the depth is above zero, Destroy only queues, so an object is not freed beneath a
    // callback still running on it.
    explicit CallbackScope(int& depth) : depth_(depth) { ++depth_; }
    ~CallbackScope() { --depth_; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    int& depth_;
};

// The targets are gathered before the first call, since a handler may add or remove components of
// the object being walked. A component destroyed by an earlier handler reads as null and is
// skipped.
template <class Handler, class Call>
void CallHandlers(GameObject* object, Call call) {
    if (!object) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get()) call(*dynamic_cast<Handler*>(c));
}
}  // namespace

World::World(WorldBackends backends)
    : renderer_(backends.renderer), audio_(backends.audio), device_(backends.device), prefs_(backends.prefs) {
    // Each backend left out is replaced by one this world owns. The renderer has no replacement:
    // Frame checks it for null instead.
    if (!audio_) {
        silentAudio_ = std::make_unique<SilentAudio>();
        audio_ = silentAudio_.get();
    }
    if (!device_) {
        nullDevice_ = std::make_unique<NullDevice>();
        device_ = nullDevice_.get();
    }
    if (!prefs_) {
        memoryPrefs_ = std::make_unique<MemoryPrefs>();
        prefs_ = memoryPrefs_.get();
    }
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    World* outer = g_current;
    g_current = this;  // components' last callbacks still reach this world
    // While an exception unwinds (memory ran out, most likely) a second one thrown from here would end
    // the program on the spot: the objects are then freed without their callbacks, which may allocate.
    if (std::uncaught_exceptions() > 0) {
        ReleaseWithoutCallbacks();
    } else {
        // The last root is read afresh on each pass, because callbacks may create or destroy other
        // roots while the list is emptied.
        try {
            while (!scene_.roots_.empty()) DestroyImmediate(scene_.roots_.back());
        } catch (const std::bad_alloc&) {
            ReleaseWithoutCallbacks();
        }
    }
    routines_.StopAll();
    tweens_.Clear();
    pool_.Clear();
    // If this world was the current one, the world before it takes over; otherwise the current one
    // stays. With A made first and B second, destroying B makes A current again.
    g_current = (outer == this) ? previous_ : outer;
}

// The lists that merely point at components and objects are emptied first, so nothing refers to
// them when their owners are cleared below.
void World::ReleaseWithoutCallbacks() noexcept {
    ticking_.clear();
    unstarted_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    scene_.roots_.clear();
    // Every component goes while every object still stands, so no component's destructor meets a freed one.
    for (auto& object : objects_) {
        // Cutting the links first leaves no object pointing at a parent or child that goes before
        // it.
        object->children_.clear();
        object->parent_ = nullptr;
        object->components_.clear();
    }
    objects_.clear();
}

// The static is built on the first call without a world, which is why the error is logged once.
// Its constructor also makes it the current world, so later calls reach it through g_current until
// a newer world is made.
World& World::Current() {
    if (!g_current) {
        // No game code runs without a world: a facade called before the program's world is made (or after
        // it is gone) is a mistake of its caller, and is said so, once. The call then goes to a stand-in
        // world that draws, plays and keeps nothing, rather than ending a game that is closing anyway.
        static World fallback{[] {
            Log::Error("A game facade (Time, Prefs, Random, GameObject::Create, ...) was used with no world alive; "
                       "it runs on a stand-in world that draws, plays and keeps nothing");
            return WorldBackends{};
        }()};
        return fallback;
    }
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

void World::SetInBackground(bool value) {
    // Only a real return from the background asks for the clamp; repeating the same state does
    // not.
    if (inBackground_ && !value) clampNextFrame_ = true;
    inBackground_ = value;
}

void World::SetFocused(bool value) {
    if (value == focused_) return;
    // The change is queued, not told at once: listeners hear of it in the input phase of the next
    // frame.
    focused_ = value;
    focusQueue_.push_back(value);
}

int World::AddFocusListener(FocusListener listener) {
    // Ids only count up, so the id of a removed listener does not come to mean another one.
    focusListeners_.emplace_back(nextFocusListener_, std::move(listener));
    return nextFocusListener_++;
}

void World::RemoveFocusListener(int id) {
    focusListeners_.erase(std::remove_if(focusListeners_.begin(), focusListeners_.end(),
                                         [id](const auto& entry) { return entry.first == id; }),
                          focusListeners_.end());
}

// The phases run in a fixed order and each sees the results of those before it: a tap handled in
// the input phase shows in the same frame's updates and picture. This world is the current one
// throughout, so the static facades called by game code reach it.
void World::Frame(double realDeltaSeconds) {
    if (inBackground_) return;  // as on a phone: no game frame runs in the background
    World* outer = g_current;
    g_current = this;
    RunDestroys();  // asked for by callbacks between frames: they belong to the frame that just ended
    // From here until the frame ends, Destroy and LoadScene only queue their work, so objects stay
    // valid through all the phases.
    inFrame_ = true;
    ++frame_;

    phase_ = Phase::Clock;
    // A negative delta counts as zero, so the clocks do not run backwards.
    double unscaled = realDeltaSeconds < 0.0 ? 0.0 : realDeltaSeconds;
    // Real time takes the whole delta, before the clamp for the first frame after the background.
    // After 30 s away it moves on by 30 s, while the unscaled delta is cut to maximumDeltaTime.
    realtime_ += unscaled;
    if (clampNextFrame_) {
        unscaled = std::min<double>(unscaled, maximumDeltaTime);
        clampNextFrame_ = false;
    }
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    // The cap comes before the scale: a delta of 0.02 s below the cap, at a timeScale of 0.5,
    // gives 0.01 s. While game time is held the delta is zero, but the unscaled clock runs on.
    deltaTime_ = gameTimeHeld() ? 0.0f : std::min(unscaledDeltaTime_, maximumDeltaTime) * timeScale;
    time_ += deltaTime_;
    unscaledTime_ += unscaled;

    phase_ = Phase::Input;
    DispatchInput();

    phase_ = Phase::Update;
    RunStartAndUpdate();

    phase_ = Phase::Routines;
    routines_.ResumeFrame(frame_, deltaTime_, unscaledDeltaTime_);
    pool_.Advance(frame_, deltaTime_);

    phase_ = Phase::Tweens;
    tweens_.Advance(frame_, deltaTime_, unscaledDeltaTime_);

    phase_ = Phase::Render;
    // With renderOnlyCaptures set, frames that nobody captures skip drawing altogether.
    if (renderer_ && (!renderOnlyCaptures || !captures_.empty())) renderer_->Render(scene_);

    phase_ = Phase::EndOfFrame;
    routines_.ResumeEndOfFrame(frame_);
    // Captures come after Render, so they show this frame. A missing renderer or a failed capture
    // costs a warning, and the request is dropped either way.
    for (const auto& path : captures_) {
        if (!renderer_ || !renderer_->Capture(path)) Log::Warning("Could not capture the screen to " + path);
    }
    captures_.clear();

    phase_ = Phase::Destroy;
    RunDestroys();
    // The scene is swapped last, once no phase is using the old objects. The name is moved out
    // first, so a builder that asks for another scene sets a fresh request, which is met at the
    // end of the next frame.
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        LoadSceneNow(name);
    }
    phase_ = Phase::Idle;
    inFrame_ = false;
    // The world that was current before the frame gets its place back; if there was none, this one
    // stays.
    g_current = outer ? outer : this;
}

// ---- input ----------------------------------------------------------------------------------------

namespace {
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void World::SetScreenArea(const ScreenArea& area) {
    // The revision rises only when a rectangle differs, so comparing revisions tells whether a
    // layout made for the screen is out of date.
    if (SameRect(area.visible, screenArea_.visible) && SameRect(area.safe, screenArea_.safe)) return;
    screenArea_ = area;
    ++screenRevision_;
}

bool World::GetKeyDown(Key key) const { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }

namespace {
// An object counts as under itself. A null object is under nothing, so a reader of nullptr hears
// no input while a layer is active.
bool IsUnder(const GameObject* object, const GameObject* root) {
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}
}  // namespace

void World::SetInputLayer(GameObject* layer) {
    // The frame is noted so that the key or tap that closed the layer is not heard again by what
    // lay beneath it in the same frame.
    if (inputLayer_ && !layer) inputLayerGoneFrame_ = frame_;
    inputLayer_ = layer;
}

bool World::HearsInput(const GameObject* reader) const {
    // While a layer is active only its own subtree hears input. Without one every reader does,
    // except during the rest of the frame in which the layer was taken away.
    if (inputLayer_ && inputLayer_->activeInHierarchy()) return IsUnder(reader, inputLayer_.get());
    return !(inFrame_ && inputLayerGoneFrame_ == frame_);
}

void World::HoldGameTime(const void* holder, bool hold) {
    // Each holder is listed once by its address: holding twice needs one release, and releasing
    // without a hold does nothing. Two holders must both let go before the list is empty.
    auto it = std::find(timeHolders_.begin(), timeHolders_.end(), holder);
    if (hold && it == timeHolders_.end()) timeHolders_.push_back(holder);
    if (!hold && it != timeHolders_.end()) timeHolders_.erase(it);
}

// The result has one entry for each point, so front() exists even when nothing was hit.
GameObject* World::Raycast(Vec2 point) const { return RaycastAll({point}).front(); }

// One walk of the scene serves all the points. An entry stays null where no tappable object lies
// under its point.
std::vector<GameObject*> World::RaycastAll(const std::vector<Vec2>& points) const {
    std::vector<GameObject*> hits(points.size(), nullptr);
    const GameObject* layer = inputLayer_ && inputLayer_->activeInHierarchy() ? inputLayer_.get() : nullptr;
    scene_.Walk([&](GameObject& go) {
        if (layer && !IsUnder(&go, layer)) return;
        bool target = false;
        for (const auto& c : go.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            // One enabled graphic that takes taps is enough. The area tested is the object's
            // rectangle, not the shape drawn in it.
            if (g && g->enabled() && g->raycastTarget) {
                target = true;
                break;
            }
        }
        if (!target) return;
        // The point is taken into the object's own space, so a plain rectangle test also holds for
        // moved and scaled objects.
        const Affine2 toLocal = go.LocalToCanvas().Inverse();
        const Rect rect = go.transform.rect();
        for (size_t i = 0; i < points.size(); ++i)
            if (rect.Contains(toLocal.Apply(points[i]))) hits[i] = &go;  // later in drawing order is on top
    });
    return hits;
}

void World::DispatchInput() {
    DispatchFocus();
    // The queued keys become this frame's keys and last until the next dispatch. Those of the
    // previous frame, swapped into the queue, are cleared, and a key arriving during dispatch
    // waits for the next frame.
    keysDown_.swap(keyQueue_);
    keyQueue_.clear();
    // Keys first: a key's tap joins the queue behind the pointer events already there.
    if (!keysDown_.empty()) focus_.HandleKeys(keysDown_);
    // Each event leaves the queue before it is handled, and the loop runs until the queue is
    // empty, so events added by handlers are dispatched in this frame too.
    while (!pointerQueue_.empty()) {
        RawPointerEvent e = pointerQueue_.front();
        pointerQueue_.pop_front();
        DispatchPointer(e);
    }
    focus_.AfterInput();
}

void World::DispatchFocus() {
    std::vector<bool> changes;
    // The queue is taken over whole: a change made by a listener is told in the next frame.
    changes.swap(focusQueue_);
    for (bool hasFocus : changes) {
        // Listeners hear only changes from what they were last told. A loss and a return queued
        // between two frames are both told, in order.
        if (hasFocus == heardFocused_) continue;
        heardFocused_ = hasFocus;
        // A listener may add or remove listeners: each one registered now is called if still registered.
        std::vector<int> ids;
        for (const auto& entry : focusListeners_) ids.push_back(entry.first);
        for (int id : ids) {
            auto it = std::find_if(focusListeners_.begin(), focusListeners_.end(),
                                   [id](const auto& entry) { return entry.first == id; });
            if (it == focusListeners_.end()) continue;
            FocusListener listener = it->second;  // a copy: the listener may remove itself
            listener(hasFocus);
        }
    }
}

void World::DispatchPointer(const RawPointerEvent& event) {
    PointerEventData data;
    data.pointerId = event.pointerId;
    data.position = event.position;
    switch (event.type) {
        case RawPointerEvent::Type::Down: {
            pointerDownFrame_ = frame_;
            focus_.OnPointerDown(event.pointerId);
            PointerState state;
            GameObject* hit = Raycast(event.position);
            state.pressPosition = state.lastPosition = event.position;
            data.pressPosition = event.position;
            if (hit) {
                GameObject* downObject = FindHandlerObject<IPointerDownHandler>(hit);
                // The targets are fixed at the press. Later moves go to the same drag target even
                // when the finger has left it.
                state.clickTarget = FindHandlerObject<IPointerClickHandler>(hit);
                state.dragTarget = FindHandlerObject<IDragHandler>(hit);
                // The pressed object, which gets the pointer-up call, is the one handling the
                // press, else the one handling the click, else the object hit.
                state.pressed = downObject ? downObject : (state.clickTarget ? state.clickTarget.get() : hit);
                data.pressed = state.pressed.get();
                CallHandlers<IPointerDownHandler>(downObject, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
            }
            // A press on empty space is stored as well, with no targets, so its moves and its
            // release reach no handler.
            pointers_[event.pointerId] = state;
            break;
        }
        case RawPointerEvent::Type::Move: {
            auto it = pointers_.find(event.pointerId);
            if (it == pointers_.end()) return;
            PointerState& state = it->second;
            data.pressPosition = state.pressPosition;
            data.delta = event.position - state.lastPosition;
            data.pressed = state.pressed.get();
            // The distance counts from the press, not from the last event, so slow small steps add
            // up to a drag. A finger 3 units right and 4 up of its press has moved 5. The event
            // that reaches the threshold sends OnBeginDrag and then OnDrag.
            Vec2 moved = event.position - state.pressPosition;
            if (!state.dragging && state.dragTarget &&
                std::sqrt(moved.x * moved.x + moved.y * moved.y) >= dragThreshold) {
                state.dragging = true;
                CallHandlers<IBeginDragHandler>(state.dragTarget.get(),
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            }
            if (state.dragging)
                CallHandlers<IDragHandler>(state.dragTarget.get(), [&](IDragHandler& h) { h.OnDrag(data); });
            state.lastPosition = event.position;
            break;
        }
        case RawPointerEvent::Type::Up: {
            auto it = pointers_.find(event.pointerId);
            // A release with no known press is ignored.
            if (it == pointers_.end()) return;
            // The state is copied and its entry erased before any handler runs, so the press is
            // already over if a handler causes more input work.
            PointerState state = it->second;
            pointers_.erase(it);
            data.pressPosition = state.pressPosition;
            data.delta = event.position - state.lastPosition;
            data.pressed = state.pressed.get();
            CallHandlers<IPointerUpHandler>(state.pressed.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // A press that became a drag does not click, even if the finger lifts where it went
            // down.
            if (state.dragging) {
                CallHandlers<IEndDragHandler>(state.dragTarget.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
            } else if (state.clickTarget) {
                // The click needs the release to land on the same click object as the press, so
                // sliding off a button cancels it. The scene is tested anew because OnPointerUp
                // may have changed it, and a target destroyed there reads as null.
                GameObject* hit = Raycast(event.position);
                GameObject* upClick = hit ? FindHandlerObject<IPointerClickHandler>(hit) : nullptr;
                if (upClick && upClick == state.clickTarget.get())
                    CallHandlers<IPointerClickHandler>(upClick,
                                                       [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
            }
            break;
        }
    }
}

// ---- lifecycle --------------------------------------------------------------------------------------

void World::RunStartAndUpdate() {
    // The count is taken beforehand: components added by a Start get their own Start in the next
    // frame. Inactive or disabled ones stay in the list until they can start.
    const size_t pending = unstarted_.size();
    for (size_t i = 0; i < pending; ++i) {
        Component* c = unstarted_[i];
        if (!c || c->started_ || !c->isActiveAndEnabled() || !c->awoken_) continue;
        c->started_ = true;
        c->Start();
    }
    unstarted_.erase(
        std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return !c || c->started_; }),
        unstarted_.end());

    // A component is updated in the same frame as its Start, but not before it. Those added during
    // this loop wait, and indexing keeps working when the list grows.
    const size_t count = ticking_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = ticking_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(name, *this);
    // objects_ owns the object; the scene's roots only point at it. It begins as a root, and
    // SetParent then moves it under its parent.
    GameObject* raw = owned.get();
    objects_.push_back(std::move(owned));
    scene_.roots_.push_back(raw);
    if (parent) raw->SetParent(parent);
    return raw;
}

void World::OnComponentAdded(Component* component, bool ticks) {
    CallbackScope scope(callbackDepth_);
    component->serial_ = ++serial_;
    component->ticks_ = ticks;
    if (ticks) ticking_.push_back(component);
    unstarted_.push_back(component);
    // On an active object Awake runs at once, inside the adding call. Otherwise it waits for the
    // first activation.
    if (component->gameObject()->activeInHierarchy()) {
        component->awoken_ = true;
        component->Awake();
        // Awake may disable the component, switch off its object or already have caused OnEnable,
        // so all three are checked again. The flag is set before each OnEnable, which keeps a
        // callback that toggles the component from being notified twice.
        if (component->enabled_ && !component->enableNotified_ && component->gameObject()->activeInHierarchy()) {
            component->enableNotified_ = true;
            component->OnEnable();
        }
    }
}

void World::ActivateComponents(GameObject* object) {
    // Callbacks may add or destroy components and children, so the walk uses copied references and
    // checks each one again. An object's own components are woken before those of its children.
    std::vector<Ref<Component>> comps;
    for (const auto& c : object->components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !object->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->enableNotified_ && object->activeInHierarchy()) {
            c->enableNotified_ = true;
            c->OnEnable();
        }
    }
    // Children that are switched off themselves stay so; their components wake when the child is
    // switched on.
    std::vector<Ref<GameObject>> kids(object->children_.begin(), object->children_.end());
    for (auto& k : kids)
        if (GameObject* child = k.get(); child && child->activeSelf_ && object->activeInHierarchy())
            ActivateComponents(child);
}

void World::DeactivateComponents(GameObject* object) {
    std::vector<Ref<Component>> comps;
    for (const auto& c : object->components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        // Routines stop even for a component that was disabled already, while OnDisable goes only
        // to those that were told of OnEnable, which keeps the two calls paired.
        routines_.StopAllOf(c);
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnDisable();
        }
    }
    std::vector<Ref<GameObject>> kids(object->children_.begin(), object->children_.end());
    for (auto& k : kids)
        if (GameObject* child = k.get(); child && child->activeSelf_) DeactivateComponents(child);
}

void World::OnActivationChanged(GameObject* object, bool nowActive) {
    CallbackScope scope(callbackDepth_);
    if (nowActive)
        ActivateComponents(object);
    else
        DeactivateComponents(object);
}

void World::OnComponentEnabledChanged(Component* c) {
    CallbackScope scope(callbackDepth_);
    // Under an inactive object nothing is told: ActivateComponents reads enabled_ when the object
    // comes back.
    if (!c->gameObject()->activeInHierarchy()) return;
    if (c->enabled_) {
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (!c->enableNotified_) {
            c->enableNotified_ = true;
            c->OnEnable();
        }
    } else if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
    }
}

void World::OnRootChanged(GameObject* object, bool isRoot) {
    auto& roots = scene_.roots_;
    // Removing the object first keeps it from being listed twice and puts a new root last.
    roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
    if (isRoot) roots.push_back(object);
}

void World::Destroy(GameObject* object) {
    // A second request is ignored. So is one for a child of an object already marked, since it
    // goes with its ancestor.
    if (!object || object->destroyRequested_) return;
    std::function<void(GameObject*)> mark = [&](GameObject* go) {
        go->destroyRequested_ = true;
        for (GameObject* child : go->children_) mark(child);
    };
    mark(object);
    destroyQueue_.push_back(object);
    // Between frames, with no callback running, the object goes at once. Inside either it stays
    // usable, marked by destroyRequested_, until the queue is run.
    if (!inFrame_ && callbackDepth_ == 0) RunDestroys();
}

void World::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    componentDestroyQueue_.push_back(component);
    if (!inFrame_ && callbackDepth_ == 0) RunDestroys();
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // The object goes at once even during a frame, but a Destroy called from its callbacks is only
    // queued.
    CallbackScope scope(callbackDepth_);
    object->destroyRequested_ = true;
    FreeObject(object);
}

void World::RunDestroys() {
    CallbackScope scope(callbackDepth_);
    // OnDestroy may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Each round takes over the queues, so requests made by its callbacks land in the next
        // round. Components go before objects, and one already freed along the way reads as null.
        std::vector<Ref<Component>> comps(componentDestroyQueue_.begin(), componentDestroyQueue_.end());
        componentDestroyQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) FreeComponent(c, c->gameObject()->activeInHierarchy());
        std::vector<Ref<GameObject>> objs(destroyQueue_.begin(), destroyQueue_.end());
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* go = r.get()) FreeObject(go);
    }
}

void World::FreeComponent(Component* c, bool objectActive) {
    routines_.StopAllOf(c);
    // OnDisable comes before OnDestroy and only where OnEnable was told. A component that never
    // woke gets neither.
    if (objectActive && c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    std::replace(ticking_.begin(), ticking_.end(), c, static_cast<Component*>(nullptr));
    std::replace(unstarted_.begin(), unstarted_.end(), c, static_cast<Component*>(nullptr));
    ticking_.erase(std::remove(ticking_.begin(), ticking_.end(), nullptr), ticking_.end());
    unstarted_.erase(std::remove(unstarted_.begin(), unstarted_.end(), nullptr), unstarted_.end());
    auto& list = c->gameObject()->components_;
    // Erasing the owning pointer frees the component, so c must not be used after this, and the
    // frame lists have to be rid of it before.
    list.erase(
        std::remove_if(list.begin(), list.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
        list.end());
}

void World::FreeObject(GameObject* object) {
    // The reference notices when an OnDestroy below frees this very object; the rest of the work
    // is then already done.
    Ref<GameObject> alive(object);
    // The whole subtree gets its OnDisable before the first OnDestroy.
    if (object->activeInHierarchy()) DeactivateComponents(object);
    // OnDestroy for the whole subtree, then free it bottom-up.
    std::vector<GameObject*> subtree;
    // Parents are collected before their children, so OnDestroy runs from the top down and the
    // reversed walk at the end frees from the bottom up.
    std::function<void(GameObject*)> collect = [&](GameObject* go) {
        subtree.push_back(go);
        for (GameObject* child : go->children_) collect(child);
    };
    collect(object);
    std::unordered_set<Component*> dying;
    for (GameObject* go : subtree) {
        for (const auto& c : go->components_) {
            dying.insert(c.get());
            routines_.StopAllOf(c.get());
        }
    }
    for (GameObject* go : subtree) {
        std::vector<Ref<Component>> comps;
        for (const auto& c : go->components_) comps.emplace_back(c.get());
        for (auto& r : comps)
            if (Component* c = r.get(); c && c->awoken_) c->OnDestroy();
    }
    if (!alive) return;
    // The frame lists hold plain pointers, so every component of the subtree leaves them before it
    // is freed. The set lets one pass over each list do for the whole subtree.
    auto isDying = [&](Component* c) { return !c || dying.count(c) > 0; };
    ticking_.erase(std::remove_if(ticking_.begin(), ticking_.end(), isDying), ticking_.end());
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), isDying), unstarted_.end());

    if (object->parent_) {
        auto& siblings = object->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->parent_ = nullptr;
    } else {
        OnRootChanged(object, false);
    }
    std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
    for (GameObject* go : subtree) go->children_.clear();
    // Free children before parents so no destructor sees a freed parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        auto owned = std::find_if(objects_.begin(), objects_.end(),
                                  [go](const std::unique_ptr<GameObject>& p) { return p.get() == go; });
        if (owned != objects_.end()) {
            // The object is taken out of the list before its destructor runs. The last entry fills
            // the gap, so objects_ keeps no order.
            std::unique_ptr<GameObject> victim = std::move(*owned);
            *owned = std::move(objects_.back());
            objects_.pop_back();
            victim.reset();
        }
    }
}

void World::MarkPersistent(GameObject* object) {
    if (!object) return;
    while (object->parent_) object = object->parent_;  // a whole root survives, as on the engines we know
    // LoadSceneNow looks at this flag on roots only, so it has to be set on the topmost parent.
    object->persistent_ = true;
}

void World::RegisterScene(const std::string& name, std::function<void()> builder) {
    // Registering a name again replaces its builder.
    sceneBuilders_[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
    // Within a frame the request waits for the frame's end, and a later request in the same frame
    // replaces it.
    if (inFrame_)
        pendingScene_ = name;
    else
        LoadSceneNow(name);
}

void World::LoadSceneNow(const std::string& name) {
    auto it = sceneBuilders_.find(name);
    // The name is checked before anything is destroyed, so an unknown one leaves the present scene
    // standing.
    if (it == sceneBuilders_.end()) {
        Log::Error("No scene is registered under the name " + name);
        return;
    }
    // The roots are copied because each destroy edits the scene's own list. Persistent roots are
    // kept and remain beside what the builder adds.
    for (GameObject* root : std::vector<GameObject*>(scene_.roots_))
        if (!root->persistent_) DestroyImmediate(root);
    // The name is set before the builder runs, so code called by the builder already sees the new
    // scene's name.
    scene_.name_ = name;
    it->second();
}

// ---- facades ------------------------------------------------------------------------------------------

bool Input::GetKeyDown(Key key) { return GetKeyDown(key, nullptr); }
bool Input::GetKeyDown(Key key, const GameObject* reader) {
    const World& world = World::Current();
    // The key must have gone down in this frame and the reader must be allowed to hear it. With a
    // null reader this is false for as long as an input layer is active.
    return world.GetKeyDown(key) && world.HearsInput(reader);
}
bool Input::GetPointerDown(const GameObject* reader) {
    const World& world = World::Current();
    return world.pointerWentDown() && world.HearsInput(reader);
}

void SceneManager::Register(const std::string& name, Builder builder) {
    World::Current().RegisterScene(name, std::move(builder));
}
void SceneManager::Load(const std::string& name) { World::Current().LoadScene(name); }
Scene& SceneManager::active() { return World::Current().scene(); }
void DontDestroyOnLoad(GameObject* object) { World::Current().MarkPersistent(object); }
void Destroy(GameObject* object) { World::Current().Destroy(object); }
void Destroy(Component* component) { World::Current().Destroy(component); }

}  // namespace engine
