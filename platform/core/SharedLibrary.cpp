/*
 * Opens a library with dlopen and looks symbols up by name, tracing each failure; after a failed
 * open, lookups give null without a further trace.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

#include "platform/core/Trace.h"

namespace platform {

SharedLibrary::SharedLibrary(const char* name) : _name(name), _handle(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
    if (!_handle) traceValues("SharedLibrary: cannot open", _name + ":", dlerror());
}

void* SharedLibrary::find(const char* symbol) const {
    void* found = _handle ? dlsym(_handle, symbol) : nullptr;
    if (!found && _handle) traceValues("SharedLibrary:", _name, "lacks", symbol);
    return found;
}

}  // namespace platform
