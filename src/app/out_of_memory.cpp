// The message is a fixed string written with fputs: nothing is allocated on the way out.
#include "app/out_of_memory.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>

namespace app {

const char* const kOutOfMemoryMessage =
    "pawlinko: out of memory; close some other programs (or allow the game more memory) and start it again\n";

namespace {
std::terminate_handler previousTerminate = nullptr;
// Set when an allocation has failed. A destructor that allocates while that failure unwinds throws a
// second time and ends the program with no exception in hand: the failure is then known by this alone.
volatile bool memoryRanOut = false;

void NoteFailedAllocation() {
    memoryRanOut = true;
    throw std::bad_alloc();
}

[[noreturn]] void TerminateReportingOutOfMemory() {
    if (memoryRanOut && !std::current_exception()) {
        std::fputs(kOutOfMemoryMessage, stderr);
        _exit(1);
    }
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            std::fputs(kOutOfMemoryMessage, stderr);
            _exit(1);
        } catch (...) {
        }
    }
    if (previousTerminate) previousTerminate();
    std::abort();
}
}  // namespace

int RunReportingOutOfMemory(const std::function<int()>& run) {
    previousTerminate = std::set_terminate(TerminateReportingOutOfMemory);
    std::set_new_handler(NoteFailedAllocation);
    try {
        return run();
    } catch (const std::bad_alloc&) {
        std::fputs(kOutOfMemoryMessage, stderr);
        return 1;
    }
}

}  // namespace app
