#pragma once

#include <memory>
#include <string>

#include "platform/webview/WebView.h"

namespace platform {

// The platform's native web views: whether it has them, and a new view per use.
class WebViews {
public:
    virtual ~WebViews() = default;

    // "webkitgtk", "double" or "none".
    virtual std::string backend() const = 0;
    // Never blocks long and never fails loudly: no display means false.
    virtual bool isSupported() = 0;
    // Null when unsupported.
    virtual std::shared_ptr<WebView> create() = 0;
    // The backend's own events, once a frame, without blocking.
    virtual void pump() {}

    // The last view made, kept after its dispose so read-outs can tell it went.
    std::shared_ptr<WebView> lastView() const { return _last; }

protected:
    std::shared_ptr<WebView> _last;
};

}  // namespace platform
