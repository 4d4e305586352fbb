/*
 * Picks the web view backend for a window: a plugin loader when WebKit is built in and SDL runs on
 * X11, otherwise a RecordingWebViews. The loader does nothing until isSupported() or create()
 * first asks; it then checks the window, opens the library and keeps the outcome. From there
 * create() and pump() pass to the object the plugin made.
 */
#include "platform/webview/NativeWebViews.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

#include "platform/core/Trace.h"
#include "platform/device/DeviceFacts.h"
#include "platform/webview/RecordingWebViews.h"
#include "platform/webview/WebViewPlugin.h"

namespace platform {

#if DUVA_HAS_WEBKIT
namespace {

// Checks the window and display first, and loads the WebKitGTK plugin only when a screen first asks: the game
// starts without those libraries, and most runs never need them.
class PluginWebViews final : public WebViews {
public:
    explicit PluginWebViews(SDL_Window* window) : _window(window) {}

    std::string backend() const override { return "webkitgtk"; }

    bool isSupported() override {
        // A failed load is remembered too, so the checks and the dlopen are not repeated on later
        // calls.
        if (!_checked) {
            _checked = true;
            _views = load();
        }
        return _views != nullptr;
    }

    std::shared_ptr<WebView> create() override {
        if (!isSupported()) return nullptr;
        _last = _views->create();
        return _last;
    }

    void pump() override {
        // Pumping never triggers the load; until a screen has asked there is nothing to pump.
        if (_views) _views->pump();
    }

private:
    std::shared_ptr<WebViews> load() const {
        SDL_SysWMinfo info;
        // SDL requires the caller's version in the struct before SDL_GetWindowWMInfo will fill it.
        SDL_VERSION(&info.version);
        if (!_window || !SDL_GetWindowWMInfo(_window, &info) || info.subsystem != SDL_SYSWM_X11) {
            trace("web view: the game's window is not an X11 window");
            return nullptr;
        }
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return nullptr;
        const std::filesystem::path path = webViewPluginPath();
        if (path.empty()) return nullptr;
        // Never unloaded: GTK cannot be torn down within a process.
        void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!plugin) {
            traceValues("web view: cannot load", path.string(), dlerror());
            return nullptr;
        }
        auto entry = reinterpret_cast<WebViewPluginEntry>(dlsym(plugin, WEBVIEW_PLUGIN_ENTRY));
        if (!entry) {
            traceValues("web view: no entry point in", path.string());
            return nullptr;
        }
        // The shared_ptr takes ownership of the plugin's object. If the entry returns null, the
        // pointer is empty and isSupported() answers false.
        return std::shared_ptr<WebViews>(entry(
            static_cast<unsigned long>(info.info.x11.window), +[](const char* line) { trace(line); }));
    }

    SDL_Window* _window;
    bool _checked = false;
    std::shared_ptr<WebViews> _views;
};

}  // namespace
#endif

// An empty path means there is no plugin to load, and load() stops on it.
std::filesystem::path webViewPluginPath() {
#if DUVA_HAS_WEBKIT
    // Beside the executable, never from the working folder.
    const std::filesystem::path executable = DesktopDeviceFacts::executableDirectory();
    if (!executable.empty()) return (executable / DUVA_WEBVIEW_PLUGIN).lexically_normal();
#endif
    return {};
}

std::shared_ptr<WebViews> makeNativeWebViews(SDL_Window* window) {
#if DUVA_HAS_WEBKIT
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver name is null while SDL video is not initialised; that case, like any driver other
    // than x11, falls through to the recording backend.
    if (window && driver && std::strcmp(driver, "x11") == 0) return std::make_shared<PluginWebViews>(window);
#else
    (void)window;
#endif
    return std::make_shared<RecordingWebViews>(false);
}

}  // namespace platform
