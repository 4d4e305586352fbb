#pragma once

#include <string>
#include <vector>

#include "platform/webview/WebViews.h"

namespace platform {

// Web views that record what they are asked and touch no display: headless runs, tests and "none".
class RecordingWebViews final : public WebViews {
public:
    // supported false: the platform has no web views (backend "none").
    explicit RecordingWebViews(bool supported = true) : _supported(supported) {}

    std::string backend() const override { return _supported ? "double" : "none"; }
    bool isSupported() override { return _supported; }
    std::shared_ptr<WebView> create() override;

    // Every call of every view made, in order: "attach 0,132,1280,828", "load URL", "detach", "dispose", and
    // where its page went: "keep URL", "hand out URL", "refuse URL".
    const std::vector<std::string>& calls() const { return *_calls; }
    int viewsMade() const { return _made; }

private:
    bool _supported;
    int _made = 0;
    std::shared_ptr<std::vector<std::string>> _calls = std::make_shared<std::vector<std::string>>();
};

}  // namespace platform
