// Running out of memory ends the program with a message and exit status 1, as other start failures
// do, rather than with an uncaught std::bad_alloc and a core dump. Every stored value was committed
// when it was written, so nothing the player won is lost on the way out.
#pragma once

#include <functional>

namespace app {

// The line printed when memory ran out.
extern const char* const kOutOfMemoryMessage;

// Runs run and hands back its status; 1 with the message when memory ran out, whether on this thread
// (the stack is unwound, so the store closes) or where no catch can reach (another thread, a noexcept
// function), which ends the process at once.
int RunReportingOutOfMemory(const std::function<int()>& run);

}  // namespace app
