// The routine scheduler: resumes each routine when its wait is over, in the order they were started.
#include "engine/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "engine/component.h"
#include "engine/log.h"

namespace engine {
namespace {
// Timed waits resume once the counted time reaches the wait, allowing for float steps that add up
// to a hair under it (twelve steps of 1/60 s are a 0.2 s wait).
constexpr double kWaitTolerance = 1e-6;
}  // namespace

// Keeps started coroutines and decides when each one continues. Start takes the coroutine out of a
// Routine, lists its state in routines_ and runs it to its first wait. ResumeFrame and
// ResumeEndOfFrame test the wait stored in the promise and pass due routines to Resume, which also
// resets the timing for the next wait. Stopping only sets finished; Sweep destroys the coroutine
// frame and drops the entry. RoutineHandles share the state, so it can outlive its entry with a
// null handle.
RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

// The state is listed before its first run, so routines started from inside it land behind it and
// the start order holds. An empty Routine gives a handle that is already finished and is not
// listed.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, unsigned long long frame, bool inEndOfFrame) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = owner;
    state->ownerKey = owner;
    if (!state->handle) {
        state->finished = true;
        return RoutineHandle(state);
    }
    routines_.push_back(state);
    Resume(*state, frame, inEndOfFrame);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& state, unsigned long long frame, bool inEndOfFrame) {
    // Counts nested resumes, since a running routine may start another; Sweep does nothing until
    // the outermost one has returned.
    ++depth_;
    state.running = true;
    state.handle.resume();
    state.running = false;
    --depth_;
    auto& promise = state.handle.promise();
    // The promise caught whatever escaped the routine body, so the failure shows up here and not
    // as a throw out of resume().
    if (promise.exception) {
        const std::exception_ptr failure = promise.exception;
        promise.exception = nullptr;
        state.finished = true;
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            throw;  // out of memory ends the program, not one routine
        } catch (const std::exception& e) {
            Log::Error(std::string("A routine stopped on an exception: ") + e.what());
        } catch (...) {
            Log::Error("A routine stopped on an exception");
        }
    }
    // final_suspend suspends, so a routine that ran to its end still has its frame and done() can
    // be read; Sweep frees it.
    if (state.handle.done()) state.finished = true;
    // The next wait counts from zero, so overshoot is dropped: a 0.5 s wait with 0.2 s steps
    // resumes at 0.6, and the extra 0.1 is lost.
    state.elapsed = 0.0;
    state.waitFrame = frame;
    state.waitBeganAtEndOfFrame = inEndOfFrame;
}

// Only marks the routine, because it may be stopping itself. Its locals live until a Sweep
// destroys the frame.
void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.state()) handle.state()->finished = true;
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& r : routines_)
        if (r->ownerKey == owner) r->finished = true;
}

void RoutineScheduler::StopAll() {
    for (auto& r : routines_) r->finished = true;
    Sweep();
}

void RoutineScheduler::ResumeFrame(unsigned long long frame, double scaledDelta, double unscaledDelta) {
    const size_t count = routines_.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // A resumed routine may append to routines_ and reallocate it, so the loop goes by index
        // and holds its own reference to the state.
        std::shared_ptr<RoutineState> state = routines_[i];
        if (state->finished) continue;
        if (!state->owner) {
            state->finished = true;
            continue;
        }
        if (state->waitFrame == frame) continue;  // began waiting during this frame
        RoutineWait& wait = state->handle.promise().wait;
        bool ready = false;
        switch (wait.kind) {
            case RoutineWait::Kind::NextFrame: ready = true; break;
            case RoutineWait::Kind::GameSeconds:
                state->elapsed += scaledDelta;
                ready = state->elapsed + kWaitTolerance >= wait.seconds;
                break;
            case RoutineWait::Kind::RealSeconds:
                state->elapsed += unscaledDelta;
                ready = state->elapsed + kWaitTolerance >= wait.seconds;
                break;
            // Left for ResumeEndOfFrame.
            case RoutineWait::Kind::EndOfFrame: break;
            // An empty predicate counts as met.
            case RoutineWait::Kind::Until: ready = !wait.predicate || wait.predicate(); break;
        }
        if (ready) Resume(*state, frame, false);
    }
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame(unsigned long long frame) {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = routines_[i];
        if (state->finished || !state->owner) continue;
        if (state->handle.promise().wait.kind != RoutineWait::Kind::EndOfFrame) continue;
        // A wait begun in this same end-of-frame pass holds until the next frame, while one begun
        // earlier in the frame is due now.
        if (state->waitFrame == frame && state->waitBeganAtEndOfFrame) continue;
        Resume(*state, frame, true);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (depth_ > 0) return;  // never free a coroutine frame while one is executing
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::shared_ptr<RoutineState>& r) {
                                       if (!r->finished || r->running) return false;
                                       if (r->handle) {
                                           r->handle.destroy();
                                           // A RoutineHandle may still hold the state, whose
                                           // destructor would otherwise destroy the frame a second
                                           // time.
                                           r->handle = nullptr;
                                       }
                                       return true;
                                   }),
                    routines_.end());
}

int RoutineScheduler::count() const {
    int n = 0;
    for (const auto& r : routines_)
        if (!r->finished) ++n;
    return n;
}

}  // namespace engine
