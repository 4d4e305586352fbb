#pragma once

#include <curl/curl.h>

namespace platform {

// libcurl, opened when the first view is sent rather than linked: its thirty libraries then cost a cold start
// nothing, and a build without a collection server never loads them.
struct CurlLibrary final {
    // Opened and initialised once, on whichever thread asks first; null when it cannot be (traced once).
    static const CurlLibrary* get();

    CURL* (*easyInit)();
    void (*easyCleanup)(CURL*);
    void (*easyReset)(CURL*);
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    const char* (*easyStrerror)(CURLcode);
};

}  // namespace platform
