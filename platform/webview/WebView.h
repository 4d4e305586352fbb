#pragma once

#include <string>

#include "platform/webview/NavigationPolicy.h"

namespace platform {

// A rectangle of the window in native pixels, y downwards.
struct WebViewport final {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WebViewport&) const = default;
};

// What a view has been asked and reached, for read-outs and tests.
struct WebViewStatus final {
    bool attached = false;
    bool hasViewport = false;
    WebViewport viewport;
    std::string url;
    bool loaded = false;
    std::string title;
    bool disposed = false;
};

// One native page view shown over the game's window. Once disposed it does nothing more.
class WebView {
public:
    virtual ~WebView() = default;

    // Shows the view at the viewport; a second attach moves it.
    virtual void attach(const WebViewport& viewport) = 0;
    // The page's site: the view keeps to the site of the address last loaded here (decideNavigation).
    virtual void load(const std::string& url) = 0;
    // Where the page itself asks to go, as a link or script would: kept in the view, handed to the desktop's
    // browser or refused.
    virtual NavigationVerdict follow(const Navigation& navigation) = 0;
    virtual void detach() = 0;
    virtual void dispose() = 0;
    virtual WebViewStatus status() const = 0;
};

}  // namespace platform
