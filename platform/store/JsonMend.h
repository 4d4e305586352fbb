#pragma once

#include <string>
#include <string_view>

namespace platform {

// JSON text with the values a strict reader refuses made readable, so that one odd value costs only itself: in
// strings, bytes that are not UTF-8, lone surrogate escapes and unknown escapes become U+FFFD and raw control
// characters are escaped; numbers beyond the range of a double become null. Everything else is copied as it is,
// so text that was valid JSON comes out unchanged, and text that was broken otherwise stays broken.
struct MendedJson {
    std::string text;
    bool mended = false;
};

MendedJson mendJson(std::string_view text);

}  // namespace platform
