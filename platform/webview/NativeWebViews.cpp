#include "platform/webview/NativeWebViews.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdlib>
#include <cstring>

#include "platform/core/Trace.h"
#include "platform/webview/RecordingWebViews.h"

#if DUVA_HAS_WEBKIT
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#endif

namespace platform {

#if DUVA_HAS_WEBKIT
namespace {

// Only this many GTK events a frame, so a busy page never stalls the game's frame.
constexpr int MAX_EVENTS_PER_PUMP = 64;

class GtkWebView final : public WebView {
public:
    GtkWebView(unsigned long parentWindow) : _parentWindow(parentWindow) {}
    ~GtkWebView() override { dispose(); }

    void attach(const WebViewport& viewport) override {
        if (_status.disposed) return;
        _status.viewport = viewport;
        _status.hasViewport = true;
        if (!_window) build();
        if (!_window) return;
        gtk_widget_set_size_request(_window, viewport.width, viewport.height);
        gtk_window_resize(GTK_WINDOW(_window), viewport.width, viewport.height);
        gtk_widget_show_all(_window);
        GdkWindow* own = gtk_widget_get_window(_window);
        GdkDisplay* display = gdk_display_get_default();
        if (!_parent) _parent = gdk_x11_window_foreign_new_for_display(display, _parentWindow);
        // A child of the game's window moves and stacks with it, never over other windows.
        if (own && _parent) {
            gdk_window_reparent(own, _parent, viewport.x, viewport.y);
            gdk_window_move_resize(own, viewport.x, viewport.y, viewport.width, viewport.height);
            gdk_window_show(own);
        }
        _status.attached = true;
    }

    void load(const std::string& url) override {
        if (_status.disposed || !_view) return;
        _status.url = url;
        _status.loaded = false;
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(_view), url.c_str());
    }

    void detach() override {
        if (_status.disposed || !_window) return;
        gtk_widget_hide(_window);
        _status.attached = false;
    }

    void dispose() override {
        if (_status.disposed) return;
        _status.disposed = true;
        _status.attached = false;
        if (_view) g_signal_handlers_disconnect_by_data(_view, this);
        // Destroying the window ends the view and its web process.
        if (_window) gtk_widget_destroy(_window);
        _window = nullptr;
        _view = nullptr;
        if (_parent) g_object_unref(_parent);
        _parent = nullptr;
    }

    WebViewStatus status() const override {
        WebViewStatus status = _status;
        if (_view) {
            const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(_view));
            if (title) status.title = title;
        }
        return status;
    }

private:
    void build() {
        _window = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_window_set_decorated(GTK_WINDOW(_window), FALSE);
        _view = webkit_web_view_new();
        g_signal_connect(_view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                             if (event == WEBKIT_LOAD_FINISHED) static_cast<GtkWebView*>(self)->_status.loaded = true;
                         }),
                         this);
        gtk_container_add(GTK_CONTAINER(_window), _view);
        gtk_widget_realize(_window);
    }

    unsigned long _parentWindow;
    GtkWidget* _window = nullptr;
    GtkWidget* _view = nullptr;
    GdkWindow* _parent = nullptr;
    WebViewStatus _status;
};

class GtkWebViews final : public WebViews {
public:
    explicit GtkWebViews(SDL_Window* window) : _window(window) {}

    std::string backend() const override { return "webkitgtk"; }

    bool isSupported() override {
        if (_checked) return _supported;
        _checked = true;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!_window || !SDL_GetWindowWMInfo(_window, &info) || info.subsystem != SDL_SYSWM_X11) {
            trace("web view: the game's window is not an X11 window");
            return false;
        }
        _parentWindow = static_cast<unsigned long>(info.info.x11.window);
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return false;
        // GDK must speak X11 to reach the game's window.
        gdk_set_allowed_backends("x11");
        if (!gtk_init_check(nullptr, nullptr)) {
            trace("web view: GTK cannot open the display");
            return false;
        }
        _supported = true;
        return true;
    }

    std::shared_ptr<WebView> create() override {
        if (!isSupported()) return nullptr;
        auto view = std::make_shared<GtkWebView>(_parentWindow);
        _last = view;
        return view;
    }

    void pump() override {
        if (!_supported) return;
        for (int i = 0; i < MAX_EVENTS_PER_PUMP && g_main_context_iteration(nullptr, FALSE); ++i) {}
    }

private:
    SDL_Window* _window;
    unsigned long _parentWindow = 0;
    bool _checked = false;
    bool _supported = false;
};

}  // namespace
#endif

std::shared_ptr<WebViews> makeNativeWebViews(SDL_Window* window) {
#if DUVA_HAS_WEBKIT
    const char* driver = SDL_GetCurrentVideoDriver();
    if (window && driver && std::strcmp(driver, "x11") == 0) return std::make_shared<GtkWebViews>(window);
#else
    (void)window;
#endif
    return std::make_shared<RecordingWebViews>(false);
}

}  // namespace platform
