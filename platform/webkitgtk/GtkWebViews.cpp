// The WebKitGTK web views, built as a plugin the game loads when it first needs a view.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <string>
#include <webkit2/webkit2.h>

#include "platform/webview/NavigationPolicy.h"
#include "platform/webview/WebViewPlugin.h"

namespace platform {

namespace {

// Only this many GTK events a frame, so a busy page never stalls the game's frame.
constexpr int MAX_EVENTS_PER_PUMP = 64;

// Set once by the entry point before any view exists and shared by every view; while it is null,
// trace() drops its lines.
WebViewPluginTrace traceLine = nullptr;

void trace(const std::string& line) {
    if (traceLine) traceLine(line.c_str());
}

// The desktop's own browser, started without a shell: the address is one argument.
void handOut(const std::string& url) {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
        trace("web view: the desktop could not open " + url + (error ? std::string(": ") + error->message : ""));
    }
    // g_error_free needs a real error, and the launch leaves the pointer null when it succeeds.
    if (error) g_error_free(error);
}

// One WebKit view in a GTK window of its own, which is placed inside the game's X11 window.
// attach() creates the widgets on first use, so load() and follow() have no effect before it.
// detach() only hides the window and keeps the page, while dispose() is final and turns later
// calls into no-ops, apart from status().
class GtkWebView final : public WebView {
public:
    GtkWebView(unsigned long parentWindow) : _parentWindow(parentWindow) {}
    ~GtkWebView() override { dispose(); }

    void attach(const WebViewport& viewport) override {
        if (_status.disposed) return;
        _status.viewport = viewport;
        _status.hasViewport = true;
        // Built once; later calls reuse the widgets and only apply the new size and position.
        if (!_window) build();
        if (!_window) return;
        gtk_widget_set_size_request(_window, viewport.width, viewport.height);
        gtk_window_resize(GTK_WINDOW(_window), viewport.width, viewport.height);
        gtk_widget_show_all(_window);
        GdkWindow* own = gtk_widget_get_window(_window);
        GdkDisplay* display = gdk_display_get_default();
        // Wraps the game's existing X11 window for GDK without creating one. The wrapper is a
        // reference of our own, kept for later calls and released in dispose().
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
        // Set before the load starts, because onDecidePolicy() judges this very load against _home
        // as well.
        _home = url;
        _status.url = url;
        // Only load() clears this, so following a link inside the page leaves loaded as it was.
        _status.loaded = false;
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(_view), url.c_str());
    }

    // Applies the same decision as onDecidePolicy() to a navigation given by the caller. Keep
    // loads it here without changing _home, so later links are still judged against the address
    // given to load().
    NavigationVerdict follow(const Navigation& navigation) override {
        if (_status.disposed || !_view) return NavigationVerdict::Refuse;
        const NavigationVerdict verdict = decideNavigation(_home, navigation);
        if (verdict == NavigationVerdict::Keep)
            webkit_web_view_load_uri(WEBKIT_WEB_VIEW(_view), navigation.url.c_str());
        if (verdict == NavigationVerdict::HandOut) handOut(navigation.url);
        return verdict;
    }

    void detach() override {
        if (_status.disposed || !_window) return;
        gtk_widget_hide(_window);
        _status.attached = false;
    }

    // Runs once, whether called directly or from the destructor; the disposed flag makes a second
    // call return at once.
    void dispose() override {
        if (_status.disposed) return;
        _status.disposed = true;
        _status.attached = false;
        // Must come before the destroy, so that no signal raised during teardown reaches a handler
        // with this pointer.
        if (_view) g_signal_handlers_disconnect_by_data(_view, this);
        // Destroying the window ends the view and its web process.
        if (_window) gtk_widget_destroy(_window);
        _window = nullptr;
        _view = nullptr;
        if (_parent) g_object_unref(_parent);
        _parent = nullptr;
    }

    // Works on a copy: the live title and address replace the stored ones only when WebKit has
    // them, so before a page has an address the one given to load() is reported.
    WebViewStatus status() const override {
        WebViewStatus status = _status;
        if (_view) {
            const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(_view));
            if (title) status.title = title;
            const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(_view));
            if (uri && *uri) status.url = uri;
        }
        return status;
    }

private:
    void build() {
        _window = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_window_set_decorated(GTK_WINDOW(_window), FALSE);
        _view = webkit_web_view_new();
        // WebKit also sends the finished event after a failed load, so loaded means that loading
        // is over, not that the page arrived.
        g_signal_connect(_view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                             if (event == WEBKIT_LOAD_FINISHED) static_cast<GtkWebView*>(self)->_status.loaded = true;
                         }),
                         this);
        g_signal_connect(_view, "decide-policy", G_CALLBACK(&GtkWebView::onDecidePolicy), this);
        gtk_container_add(GTK_CONTAINER(_window), _view);
        // Realizing creates the GdkWindow that attach() needs for reparenting.
        gtk_widget_realize(_window);
    }

    // Every page, frame, redirect and new window passes here before anything loads.
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
        // Returning FALSE leaves responses to WebKit's default handling. It also guards the cast
        // below, which fits only navigation and new-window decisions.
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        auto* self = static_cast<GtkWebView*>(data);
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        Navigation navigation;
        navigation.url = uri ? uri : "";
        navigation.userGesture = webkit_navigation_action_is_user_gesture(action);
        navigation.newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
        const NavigationVerdict verdict = decideNavigation(self->_home, navigation);
        // A new window is never allowed as such, even when its address may stay; it goes on to be
        // ignored and then loaded into this view.
        if (verdict == NavigationVerdict::Keep && !navigation.newWindow) {
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        webkit_policy_decision_ignore(decision);
        // follow() reaches the same verdict from the same input and loads the address here, which
        // brings it through this handler again as an ordinary navigation.
        if (verdict == NavigationVerdict::Keep) self->follow(navigation);
        if (verdict == NavigationVerdict::HandOut) handOut(navigation.url);
        if (verdict == NavigationVerdict::Refuse) trace("web view: refused " + navigation.url);
        // TRUE tells WebKit the decision has been made, so each path to here must already have
        // used or ignored it.
        return TRUE;
    }

    unsigned long _parentWindow;
    // GTK holds the window until it is destroyed, and the window holds the view. Both pointers are
    // therefore plain and are cleared together in dispose().
    GtkWidget* _window = nullptr;
    GtkWidget* _view = nullptr;
    GdkWindow* _parent = nullptr;
    std::string _home;
    WebViewStatus _status;
};

class GtkWebViews final : public WebViews {
public:
    explicit GtkWebViews(unsigned long parentWindow) : _parentWindow(parentWindow) {}

    std::string backend() const override { return "webkitgtk"; }
    bool isSupported() override { return true; }

    std::shared_ptr<WebView> create() override {
        auto view = std::make_shared<GtkWebView>(_parentWindow);
        _last = view;
        return view;
    }

    void pump() override {
        // Never blocks: with FALSE an iteration returns at once, and the loop ends early when
        // nothing was dispatched. Events beyond the limit wait for the next call.
        for (int i = 0; i < MAX_EVENTS_PER_PUMP && g_main_context_iteration(nullptr, FALSE); ++i) {}
    }

private:
    unsigned long _parentWindow;
};

}  // namespace

}  // namespace platform

// C linkage keeps the exported name unmangled, so it can be looked up as a string. The caller owns
// the returned object; null means GTK could not start.
extern "C" __attribute__((visibility("default"))) platform::WebViews*
platformMakeWebViews(unsigned long parentWindow, platform::WebViewPluginTrace trace) {
    // Stored first, so that a failure below can already be reported.
    platform::traceLine = trace;
    // GDK must speak X11 to reach the game's window.
    gdk_set_allowed_backends("x11");
    // The backend limit must be set before this call, which opens the display. Unlike gtk_init,
    // this form returns on failure instead of ending the process.
    if (!gtk_init_check(nullptr, nullptr)) {
        platform::trace("web view: GTK cannot open the display");
        return nullptr;
    }
    return new platform::GtkWebViews(parentWindow);
}
