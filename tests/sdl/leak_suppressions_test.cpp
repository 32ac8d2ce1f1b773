// Sanitizer builds: libdbus, which SDL starts for the desktop's services, keeps one buffer until the
// process ends, and SDL 2.26 has no way to release it. Not ours to fix; everything else is checked.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
