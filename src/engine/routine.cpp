// Routines: the coroutine frame a Routine owns, and awaiting another routine until it ends.
#include "engine/routine.h"

#include "engine/routine_scheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::running() const { return state_ && !state_->finished; }

detail::WaitAwaiter operator co_await(const RoutineHandle& other) {
    std::shared_ptr<RoutineState> state = other.state();
    return Until([state] { return !state || state->finished; });
}

}  // namespace engine
