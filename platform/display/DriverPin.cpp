#include "platform/display/DriverPin.h"

#include <dlfcn.h>
#include <link.h>

namespace platform {

void pinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                // NOLOAD only takes another reference to what is loaded; NODELETE makes it permanent.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace platform
