#include "platform/desktop/QuietAlsa.hpp"

#include <dlfcn.h>

namespace vk {
namespace {
// ALSA's error handler: file, line, function, error number and a printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void quietAlsaLibrary() {
    // Kept loaded: SDL opens the same library, and the handler must outlive its use.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    const auto setHandler =
        reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&ignoreAlsa);
}

} // namespace vk
