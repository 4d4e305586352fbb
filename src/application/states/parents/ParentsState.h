#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Signal.h"

#include "application/states/AbstractState.h"

namespace platform {
class Button;
class Quad;
class WebView;
struct WebViewport;
}  // namespace platform

// The parents' information page: a white page with a close button in its top-left corner and, where the
// platform has web views, the page shown natively over everything below the top 66 units. It loads nothing,
// plays nothing and leaves the loop off; the view stays until the screen is destroyed.
class ParentsState final : public AbstractState {
public:
    static constexpr const char* STATENAME = "ParentsState";
    static constexpr float BACK_X = 5.0f;
    static constexpr float BACK_Y = 5.0f;
    // Stage units at the top kept free of the page for the close button.
    static constexpr float TOP = 66.0f;

    explicit ParentsState(const GameServices& services);
    ~ParentsState() override;

    bool loadAssets() override;
    void initialize() override;

    // Where the page goes for a native stage of that size and a logical stage width: below the top 66 units.
    static platform::WebViewport viewportFor(int nativeWidth, int nativeHeight, double stageWidth);
    // The page's address: the build setting, else the page installed with the game; a launch may override it.
    static std::string pageAddress(const std::filesystem::path& installDirectory);
    static void setPageAddress(std::optional<std::string> address);

private:
    void onBack();
    void removeWebview();
    void onDestroy() override;

    std::shared_ptr<platform::Quad> _bg;
    std::shared_ptr<platform::Button> _backBtn;
    std::shared_ptr<platform::WebView> _webView;
    bool _leaving = false;
    platform::ConnectionGroup _connections;
};
