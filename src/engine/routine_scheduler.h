// Owns every started routine and resumes them at the two points of the frame where routines run.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Component;

struct RoutineState {
    Routine::Handle handle = nullptr;
    Ref<Component> owner;
    Component* ownerKey = nullptr;  // identity for StopAll, valid only while owner lives
    bool finished = false;
    bool running = false;              // inside resume: its frame must not be destroyed now
    double elapsed = 0.0;              // time counted towards a timed wait
    unsigned long long waitFrame = 0;  // frame in which the current wait began
    bool waitBeganAtEndOfFrame = false;
    ~RoutineState();
};

class RoutineScheduler {
public:
    RoutineHandle Start(Component* owner, Routine routine, unsigned long long frame, bool inEndOfFrame);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component* owner);

    // Step 4 of the frame: resumes routines whose wait is over, in the order they were started.
    void ResumeFrame(unsigned long long frame, double scaledDelta, double unscaledDelta);
    // Step 7: resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame(unsigned long long frame);
    void StopAll();
    int count() const;

private:
    void Resume(RoutineState& state, unsigned long long frame, bool inEndOfFrame);
    void Sweep();
    std::vector<std::shared_ptr<RoutineState>> routines_;
    int depth_ = 0;
};

}  // namespace engine
