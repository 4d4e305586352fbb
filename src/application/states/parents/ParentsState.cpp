/*
 * Puts up a white page with a close button and, where web views are supported, lays a native web
 * view below the button's strip. The address comes from a launch override, the build setting or
 * the installed page, in that order. The close button asks the state handler for the start screen,
 * and the web view is taken down when this state is destroyed.
 */
#include "application/states/parents/ParentsState.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "platform/device/DeviceFacts.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/host/Host.h"
#include "platform/webview/WebViews.h"

#include "application/data/GameConstants.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/states/ScreenKit.h"
#include "application/states/start/StartState.h"

#ifndef DUVA_PARENTS_URL
#define DUVA_PARENTS_URL ""
#endif

namespace {
// The page installed with the game, under the install directory.
constexpr const char* INSTALLED_PAGE = "pages/parents/index.html";

// One process-wide value, shared by setPageAddress and pageAddress; an empty optional means no
// override.
std::optional<std::string>& overriddenAddress() {
    static std::optional<std::string> address;
    return address;
}

std::string fileUrl(const std::filesystem::path& path) {
    // Percent-encode all but the characters a path may carry as they are.
    static const char* HEX = "0123456789ABCDEF";
    std::string url = "file://";
    // The bytes are read as unsigned: a negative char would be invalid for isalnum and would index
    // before HEX. A space, 0x20, becomes %20, and a UTF-8 letter becomes one escape for each of
    // its bytes.
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += HEX[c >> 4];
            url += HEX[c & 15];
        }
    }
    return url;
}
}  // namespace

ParentsState::ParentsState(const GameServices& services) : AbstractState(services) { setName(STATENAME); }

// Destroys while this class is still whole; from the base destructor a virtual call would no
// longer reach this onDestroy.
ParentsState::~ParentsState() { destroy(); }

std::string ParentsState::pageAddress(const std::filesystem::path& installDirectory) {
    if (overriddenAddress()) return *overriddenAddress();
    const std::string setting = DUVA_PARENTS_URL;
    if (!setting.empty()) return setting;
    // A file URL needs an absolute path, and normalising removes any "." and ".." parts.
    return fileUrl(std::filesystem::absolute(installDirectory / INSTALLED_PAGE).lexically_normal());
}

// Takes effect at the next pageAddress call, so a page already loaded stays as it is; nullopt
// removes the override.
void ParentsState::setPageAddress(std::optional<std::string> address) { overriddenAddress() = std::move(address); }

// Scales the top strip from stage units to native pixels. A 1500 x 1000 native stage with a stage
// width of 750 gives k = 2, a top of 132 and a height of 868. A stage width of zero or less falls
// back to k = 1, and a stage shorter than the strip gives height 0, not a negative one.
platform::WebViewport ParentsState::viewportFor(int nativeWidth, int nativeHeight, double stageWidth) {
    const double k = stageWidth > 0.0 ? nativeWidth / stageWidth : 1.0;
    const int top = static_cast<int>(std::lround(TOP * k));
    return {0, top, nativeWidth, std::max(0, nativeHeight - top)};
}

bool ParentsState::loadAssets() {
    // Nothing of its own to load: the screen shows at once, without waiting for the emptied load.
    screenkit::loadScreenFiles(*_assetstore, STATENAME, {});
    return false;
}

void ParentsState::initialize() {
    AbstractState::initialize();
    _bg = std::make_shared<platform::Quad>(static_cast<float>(STAGEWIDTH), static_cast<float>(STAGEHEIGHT), 0xFFFFFF);
    _bg->setName("parentsPage");
    view().addChild(_bg);

    _backBtn = screenkit::button(*_assetstore->mainAssetsManager, "btn_close_up", "btn_close_down", "close");
    _backBtn->setPosition(BACK_X, BACK_Y);
    _connections += _backBtn->onTriggered.add([this](platform::DisplayObject*) { onBack(); });
    view().addChild(_backBtn);

    platform::WebViews& views = services().host.webViews();
    // Without a web view the screen still works, as a blank page with its close button.
    if (views.isSupported()) _webView = views.create();
    if (_webView) {
        const int width = services().host.screenWidth(), height = services().host.screenHeight();
        _webView->attach(viewportFor(width, height, STAGEWIDTH));
        _webView->load(pageAddress(services().host.deviceFacts().installDirectory()));
    }
    onInitComplete();
}

void ParentsState::onBack() {
    // One press leaves; more while the switch runs would queue more switches.
    if (_leaving) return;
    _leaving = true;
    _statehandler->setState(StartState::STATENAME);
}

// Does nothing when no web view was made or it is already gone, so it can be called repeatedly.
void ParentsState::removeWebview() {
    if (!_webView) return;
    _webView->detach();
    _webView->dispose();
    _webView.reset();
}

// The page is a native window over the game's: it goes with the screen.
void ParentsState::onDestroy() { removeWebview(); }
