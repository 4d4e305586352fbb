#include "platform/analytics/CurlLibrary.h"

#include <dlfcn.h>
#include <mutex>
#include <string>

#include "platform/core/Trace.h"

namespace platform {

namespace {

constexpr const char* LIBRARY = "libcurl.so.4";

template <typename Function>
bool bind(void* library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(library, name));
    return out != nullptr;
}

bool open(CurlLibrary& curl) {
    // Kept open for the process's life: a handle may outlive any one client.
    void* library = dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        traceValues("Analytics: cannot open", LIBRARY + std::string(":"), dlerror());
        return false;
    }
    CURLcode (*globalInit)(long) = nullptr;
    const bool bound =
        bind(library, "curl_global_init", globalInit) && bind(library, "curl_easy_init", curl.easyInit) &&
        bind(library, "curl_easy_cleanup", curl.easyCleanup) && bind(library, "curl_easy_reset", curl.easyReset) &&
        bind(library, "curl_easy_setopt", curl.easySetopt) && bind(library, "curl_easy_perform", curl.easyPerform) &&
        bind(library, "curl_easy_strerror", curl.easyStrerror);
    if (!bound) {
        traceValues("Analytics:", LIBRARY, "lacks a function it needs");
        return false;
    }
    // Not thread-safe in every libcurl; the once around it keeps it to one thread.
    return globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    static CurlLibrary curl{};
    static bool opened = false;
    static std::once_flag once;
    std::call_once(once, [] {
        opened = open(curl);
        if (!opened) trace("Analytics: libcurl could not start; views will be dropped");
    });
    return opened ? &curl : nullptr;
}

}  // namespace platform
