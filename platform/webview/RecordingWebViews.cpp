/*
 * Stands in for real web views by writing each accepted call as a line of text into one log. The
 * factory and its views share that log, so the lines of several views appear in the order the
 * calls were made, and the log outlives the factory while a view still holds it. Navigation goes
 * through the real decideNavigation, so its verdicts follow the same policy. After dispose a view
 * changes and records nothing, but its status can still be read.
 */
#include "platform/webview/RecordingWebViews.h"

namespace platform {

namespace {

class RecordingWebView final : public WebView {
public:
    explicit RecordingWebView(std::shared_ptr<std::vector<std::string>> calls) : _calls(std::move(calls)) {}

    void attach(const WebViewport& viewport) override {
        if (_status.disposed) return;
        _status.attached = true;
        _status.hasViewport = true;
        _status.viewport = viewport;
        _calls->push_back("attach " + std::to_string(viewport.x) + "," + std::to_string(viewport.y) + "," +
                          std::to_string(viewport.width) + "," + std::to_string(viewport.height));
    }
    void load(const std::string& url) override {
        if (_status.disposed) return;
        _status.url = url;
        // follow judges against this address; it changes here alone, so pages kept later move the
        // status url but not the site.
        _home = url;
        _calls->push_back("load " + url);
    }
    NavigationVerdict follow(const Navigation& navigation) override {
        if (_status.disposed) return NavigationVerdict::Refuse;
        const NavigationVerdict verdict = decideNavigation(_home, navigation);
        switch (verdict) {
        case NavigationVerdict::Keep:
            _status.url = navigation.url;
            _calls->push_back("keep " + navigation.url);
            break;
        case NavigationVerdict::HandOut: _calls->push_back("hand out " + navigation.url); break;
        case NavigationVerdict::Refuse: _calls->push_back("refuse " + navigation.url); break;
        }
        return verdict;
    }
    void detach() override {
        if (_status.disposed) return;
        _status.attached = false;
        _calls->push_back("detach");
    }
    void dispose() override {
        if (_status.disposed) return;
        // Disposing an attached view also clears attached, yet logs just "dispose", without a
        // "detach" line.
        _status.attached = false;
        _status.disposed = true;
        _calls->push_back("dispose");
    }
    WebViewStatus status() const override { return _status; }

private:
    std::shared_ptr<std::vector<std::string>> _calls;
    WebViewStatus _status;
    std::string _home;
};

}  // namespace

std::shared_ptr<WebView> RecordingWebViews::create() {
    // Unsupported, neither the count nor the last view changes.
    if (!_supported) return nullptr;
    auto view = std::make_shared<RecordingWebView>(_calls);
    ++_made;
    _last = view;
    return view;
}

}  // namespace platform
