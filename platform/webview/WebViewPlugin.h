#pragma once

#include "platform/webview/WebViews.h"

namespace platform {

// The desktop's web views live in a plugin beside the game, so their libraries load only when a screen first
// asks for a view. Its one entry point makes the views over the X11 window parentWindow, tracing through trace;
// null when GTK cannot open the display. The caller owns what it returns.
using WebViewPluginTrace = void (*)(const char* line);
using WebViewPluginEntry = WebViews* (*)(unsigned long parentWindow, WebViewPluginTrace trace);
inline constexpr const char* WEBVIEW_PLUGIN_ENTRY = "platformMakeWebViews";

}  // namespace platform
