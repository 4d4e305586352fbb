/*
 * Binds the libcurl functions that CurlLibrary holds at run time and starts the library once for
 * the whole process, so that get() hands out either a complete table or null.
 */
#include "platform/analytics/CurlLibrary.h"

#include <mutex>

#include "platform/core/SharedLibrary.h"
#include "platform/core/Trace.h"

namespace platform {

namespace {

bool open(CurlLibrary& curl) {
    // Static, so the library stays open as long as the bound pointers may be called.
    static const SharedLibrary library("libcurl.so.4");
    CURLcode (*globalInit)(long) = nullptr;
    // The chain stops at the first symbol that cannot be bound, leaving later pointers unset;
    // get() then returns null instead of the half-filled table.
    const bool bound =
        library && library.bind("curl_global_init", globalInit) && library.bind("curl_easy_init", curl.easyInit) &&
        library.bind("curl_easy_cleanup", curl.easyCleanup) && library.bind("curl_easy_reset", curl.easyReset) &&
        library.bind("curl_easy_setopt", curl.easySetopt) && library.bind("curl_easy_perform", curl.easyPerform) &&
        library.bind("curl_easy_strerror", curl.easyStrerror);
    // Not thread-safe in every libcurl; the once around it keeps it to one thread.
    return bound && globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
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
