// A shared library opened at run time rather than linked, for the backends that map a library only once
// it is used (curl for the first fetch, the mixer for a window's sound). Header-only: the desktop and the
// SDL backends each use it, and neither links the other.
#pragma once

#include <dlfcn.h>

#include <string>

namespace platform {

// Opens file for the rest of the run; nullptr, with why in the words the game's messages use, when it
// cannot be loaded.
inline void* OpenLibrary(const char* file, std::string* why) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        *why = std::string(file) + " could not be loaded (" + (error ? error : "no reason given") + ")";
    }
    return handle;
}

// Points slot at the library's function name; the first one missing is said in problem.
template <class F>
void Bind(void* handle, const char* file, const char* name, F* slot, std::string* problem) {
    *slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!*slot && problem->empty()) *problem = std::string(file) + " has no " + name;
}

}  // namespace platform
