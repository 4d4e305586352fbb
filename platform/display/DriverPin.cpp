#include "platform/display/DriverPin.h"

#include <dlfcn.h>
#include <link.h>

// Only the leak checker of a sanitizer build needs the pins; elsewhere libraries unload as they normally do.
#if defined(__SANITIZE_ADDRESS__)
#define DUVA_PIN_LIBRARIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define DUVA_PIN_LIBRARIES 1
#endif
#endif

namespace platform {

void pinLoadedLibraries() {
#ifdef DUVA_PIN_LIBRARIES
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                // NOLOAD only takes another reference to what is loaded; NODELETE makes it permanent.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace platform
