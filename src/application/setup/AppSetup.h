#pragma once

#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/core/Signal.h"
#include "platform/tween/TweenEngine.h"

#include "application/framework/ReadOuts.h"

class AssetStore;
class GameConstants;
namespace platform {
class Bitmap;
class DecodeAhead;
class DeviceFacts;
class Host;
class Texture;
}  // namespace platform

// Takes the game from launch to its first screen on the engine host: the logical stage, the start-up picture,
// the device facts, the services, the GPU settings, the asset scale factor, the main assets, the screens and the
// first switch. launch() runs the host's side of it: initialize(), findScaleFactor(), then the GPU-ready step.
class AppSetup {
public:
    static constexpr int BASE_WIDTH = 640;
    static constexpr double START_DELAY = 0.2;  // seconds from the main assets' loadComplete to start()

    // Where start-up stands; each stage is left once, in order.
    enum class Stage { Constructed, Initialized, LoadingMainAssets, WaitingToStart, FirstSwitch, Running };

    // Reads the full-screen size and sets the logical stage: 640 wide, full height / full width × 640 high.
    explicit AppSetup(platform::Host& host);
    virtual ~AppSetup();
    AppSetup(const AppSetup&) = delete;
    AppSetup& operator=(const AppSetup&) = delete;

    void launch();

    // The built-in start-up picture, decoded; null when it cannot be.
    static std::shared_ptr<platform::Bitmap> decodeStartupPicture();
    // A start-up picture decoded ahead, while the host opened its window; before launch().
    void setStartupPicture(std::shared_ptr<platform::Bitmap> picture) { _startupPicture = std::move(picture); }
    // The main load's first files, decoding since before the host's window; before launch().
    void setDecodedAhead(std::shared_ptr<platform::DecodeAhead> ahead) { _decodedAhead = std::move(ahead); }

    // The scale factor start-up will choose on a device with these facts, in a window that wide.
    static double expectedScaleFactor(const platform::DeviceFacts& facts, int screenWidth);

    // Start-up steps, in the order they run.
    virtual void initialize();
    virtual double findScaleFactor();
    virtual void onContextCreated();

    Stage stage() const { return _stage; }
    int fullWidth() const { return _fullWidth; }
    int fullHeight() const { return _fullHeight; }
    double baseHeight() const { return _baseHeight; }
    // GPU settings as chosen; the desktop renderer has no multisampling or lost contexts, so they are recorded.
    int antiAliasing() const { return _antiAliasing; }
    bool handleLostContext() const { return _handleLostContext; }
    bool multitouchEnabled() const { return _multitouchEnabled; }
    double scaleFactor() const { return _scaleFactor; }
    std::string gpuProfile() const;
    bool isBackgroundImageShown() const;
    // The start delay is bound to the set-up.
    const platform::Lifetime& lifetime() const { return _lifetime; }

    // The read-outs of the state machine and of every screen, for tools such as the driver. Registered before
    // the game starts, so a tool can check a script against them; each screen's come from the screen list.
    static void addReadOuts(ReadOuts& readOuts);

    // Tears down every service of the game while the host still exists, the current screen first.
    static void shutdownServices();

protected:
    virtual void initGameSettings();
    virtual void initAssetStore();
    void startLoadAssets();
    void start();

    // Old phones and small tablets are low-spec by model alone; the GPU profile can add to that later.
    static bool lowSpecByModel(const std::string& deviceGroup, const std::string& deviceVersion, int fullWidth);
    // 2x pictures for tablets and wide screens, 1x for low-spec devices; a baseline GPU profile sets lowSpec too.
    static double chooseScaleFactor(bool isiPad, bool& lowSpec, const std::string& gpuProfile, int fullWidth);

    void addBackgroundImage();
    std::shared_ptr<platform::Texture> getBackgroundAsTexture() const;
    void removeBackgroundImage();

    platform::Host& _host;
    GameConstants* _gc = nullptr;
    AssetStore* _assetStore = nullptr;
    int _fullWidth = 0;
    int _fullHeight = 0;

private:
    void _onAssetLoadComplete();
    void loadDeferredAfterFirstFrame();
    // Marks on the start-up timeline for every load's start, 100 % and loadComplete.
    void traceLoads();

    double _baseHeight = 0.0;
    Stage _stage = Stage::Constructed;
    int _antiAliasing = 4;
    bool _handleLostContext = true;
    bool _multitouchEnabled = false;
    double _scaleFactor = 1.0;
    std::shared_ptr<platform::Bitmap> _startupPicture;  // the source, dropped with the native picture
    std::shared_ptr<platform::DecodeAhead> _decodedAhead;
    platform::ScopedConnection _mainLoad;
    platform::ScopedConnection _firstScreenFiles;
    platform::ScopedConnection _firstSwitch;
    platform::ScopedConnection _deferredStart;
    platform::ConnectionGroup _loadTrace;
    bool _firstScreenDrawn = false;
    platform::TweenHandle _startDelay;
    platform::Lifetime _lifetime;
};
