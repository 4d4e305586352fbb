#pragma once

#include <filesystem>
#include <memory>

#include "platform/webview/WebViews.h"

struct SDL_Window;

namespace platform {

// The desktop's real web views over the game's window: WebKitGTK in a child window of the SDL window, on X11
// (also under XWayland). Without that backend in the build, without a display or on another video driver, the
// views it gives are unsupported.
std::shared_ptr<WebViews> makeNativeWebViews(SDL_Window* window);

// Where those views' plugin lies, beside the executable; empty when the build has none.
std::filesystem::path webViewPluginPath();

}  // namespace platform
