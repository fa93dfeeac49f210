// Built into the sanitizer build (VANTORIK_SANITIZE) of the desktop player and its tests only.
//
// The leak checker names a leak by the library its allocation came from. SDL unloads the X and
// sound libraries it opened, and the GL loader its driver, before the check runs at exit, so
// their own lasting allocations showed as "<unknown module>", which no suppression can name,
// and a leak of ours would drown among them. Here nothing is unloaded, and the list of the
// system libraries' own leaks (tools/sanitizers/system-leaks.supp) is the checker's default.
extern "C" {

int dlclose(void*) {
    return 0;
}

const char* __lsan_default_suppressions() {
    return
#include "system-leaks.supp.inc"
        ;
}
}
