/*
 * Runs start-up as a chain: launch() reads the device facts, chooses the asset scale factor, makes
 * the asset store and starts the main load; the end of that load arms a short delay, after which
 * the screens are registered and the first one is set. The start-up picture covers all this until
 * the first switch signals its transition. The rest of the main assets load only after the first
 * screen has been drawn. Settings must be filled in before the scale factor is chosen, and the
 * factor before the store is made.
 */
#include "application/setup/AppSetup.h"

#include <cmath>
#include <stdexcept>

#include "platform/assets/DecodeAhead.h"
#include "platform/core/StartupTrace.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/GameServices.h"
#include "application/framework/StateHandler.h"
#include "application/framework/WindowManager.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/assets/Assets.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/setup/GameScreens.h"
#include "application/setup/StartupImage.h"
#include "application/states/AbstractState.h"
#include "application/utils/MobileCapabilities.h"

namespace {
// A missing or empty fact leaves the field as it was, so a default already there survives.
void copyFact(const MobileCapabilities::DeviceDetails& details, const char* key, std::string& field) {
    auto it = details.find(key);
    if (it != details.end() && !it->second.empty()) field = it->second;
}
}  // namespace

AppSetup::AppSetup(platform::Host& host)
    : _host(host), _fullWidth(host.deviceFacts().fullScreenWidth()),
      _fullHeight(host.deviceFacts().fullScreenHeight()) {
    // One unknown side replaces both, so the ratio below never mixes screen and window sizes.
    if (_fullWidth <= 0 || _fullHeight <= 0) {
        _fullWidth = host.screenWidth();
        _fullHeight = host.screenHeight();
    }
    // The casts keep the fraction that integer division would lose: 2048 x 1536 gives 0.75 * 640 =
    // 480.
    _baseHeight = static_cast<double>(_fullHeight) / static_cast<double>(_fullWidth) * BASE_WIDTH;
    // No scaling, top left: the logical stage is stretched over the whole screen.
    _host.setStageSize(static_cast<float>(BASE_WIDTH), static_cast<float>(_baseHeight));
}

// The delayed call captures this object, so it must not fire after destruction.
AppSetup::~AppSetup() { _startDelay.kill(); }

void AppSetup::launch() {
    platform::startupMark("set-up: initialize");
    initialize();
    // Needs the device facts that initialize() has just stored, and may itself mark the device as
    // low-spec.
    _scaleFactor = findScaleFactor();
    platform::startupMark("set-up: GPU ready");
    onContextCreated();
}

std::string AppSetup::gpuProfile() const { return _host.deviceFacts().gpuProfile(); }

bool AppSetup::isBackgroundImageShown() const { return _host.hasNativeImage(); }

void AppSetup::initialize() {
    addBackgroundImage();
    // Sets _gc, which is null until now; the lines below read iOS and isLowSpec through it.
    initGameSettings();
    _multitouchEnabled = false;
    _handleLostContext = !_gc->iOS;
    // Decided by the model alone, since the GPU profile is looked at only later, in
    // findScaleFactor().
    _antiAliasing = _gc->isLowSpec ? 1 : 4;
    _stage = Stage::Initialized;
}

void AppSetup::initGameSettings() {
    _gc = &GameConstants::getInstance();
    MobileCapabilities::DeviceDetails details = MobileCapabilities::getDeviceDetails(_host.deviceFacts());
    _gc->deviceInfo = details;
    copyFact(details, "name", _gc->deviceName);
    copyFact(details, "type", _gc->deviceType);
    copyFact(details, "device", _gc->deviceGroup);
    copyFact(details, "version", _gc->deviceVersion);

    // Must follow the copies above: the low-spec, iPad and iOS flags are all derived from the
    // copied fields.
    _gc->isLowSpec = lowSpecByModel(_gc->deviceGroup, _gc->deviceVersion, _fullWidth);
    _gc->isiPad = _gc->deviceGroup == "iPad";
    _gc->iOS = _gc->deviceType == "iOS";

    _gc->stageWidth = BASE_WIDTH;
    // Whole units for the game, while the host's stage keeps the fraction: 2436 x 1125 gives about
    // 295.57, stored here as 295.
    _gc->stageHeight = static_cast<int>(std::floor(_baseHeight));
    _gc->fullscreenWidth = _fullWidth;
    _gc->fullscreenHeight = _fullHeight;
    // The 640 x 480 area every device shows, centred on the logical stage.
    _gc->safeArea.x = (static_cast<float>(BASE_WIDTH) - _gc->safeArea.width) / 2.0f;
    _gc->safeArea.y = (static_cast<float>(_baseHeight) - _gc->safeArea.height) / 2.0f;

    UserData::getInstance();
}

bool AppSetup::lowSpecByModel(const std::string& deviceGroup, const std::string& deviceVersion, int fullWidth) {
    // The version is compared as whole text, so only exactly "4" matches. The tablet limit is
    // inclusive: 1024 wide is low-spec, 1025 is not.
    return (deviceGroup == "iPhone" && deviceVersion == "4") || (deviceGroup == "iPad" && fullWidth <= 1024);
}

double AppSetup::chooseScaleFactor(bool isiPad, bool& lowSpec, const std::string& gpuProfile, int fullWidth) {
    // Tested first, so even a low-spec tablet gets 2x, and its GPU profile leaves lowSpec alone.
    // For the rest, low-spec beats width: a phone 1136 wide gets 2.0, but 1.0 with a "baseline"
    // profile; exactly 1000 wide gives 1.0.
    if (isiPad) return 2.0;
    if (gpuProfile == "baseline" || gpuProfile == "baselineConstrained") lowSpec = true;
    if (lowSpec) return 1.0;
    if (fullWidth > 1000) return 2.0;
    return 1.0;
}

// isLowSpec goes in by reference, so a baseline profile also changes the shared game constants.
double AppSetup::findScaleFactor() { return chooseScaleFactor(_gc->isiPad, _gc->isLowSpec, gpuProfile(), _fullWidth); }

double AppSetup::expectedScaleFactor(const platform::DeviceFacts& facts, int screenWidth) {
    const MobileCapabilities::DeviceDetails details = MobileCapabilities::getDeviceDetails(facts.osDescription());
    std::string group, version;
    copyFact(details, "device", group);
    copyFact(details, "version", version);
    // As the constructor reads it: the window's size stands in for a size the facts do not know.
    const int fullWidth =
        facts.fullScreenWidth() > 0 && facts.fullScreenHeight() > 0 ? facts.fullScreenWidth() : screenWidth;
    // A local flag, so asking ahead changes no shared setting. Both paths use lowSpecByModel() and
    // chooseScaleFactor(); a rule added elsewhere would make this forecast differ from start-up's
    // choice.
    bool lowSpec = lowSpecByModel(group, version, fullWidth);
    return chooseScaleFactor(group == "iPad", lowSpec, facts.gpuProfile(), fullWidth);
}

void AppSetup::onContextCreated() {
    initAssetStore();
    startLoadAssets();
}

void AppSetup::initAssetStore() {
    // The store reads the scale factor once, when it is made: one made before this point loads at the wrong scale.
    if (AssetStore::hasInstance() && AssetStore::getInstance().scaleFactor != _scaleFactor)
        throw std::logic_error("AppSetup: the asset store was made before the scale factor was chosen");
    // Has to be set before getInstance() below, which may make the store.
    _gc->scaleFactor = _scaleFactor;
    _assetStore = &AssetStore::getInstance();
    _assetStore->assetPathHelper = std::make_unique<AssetPathHelper>(_scaleFactor);
}

void AppSetup::startLoadAssets() {
    // The first screen's files load while start-up waits out its delays after the main load; the screen is made
    // only at start(), in its place in the order.
    if (const auto ahead = gameScreens().front().loadFilesAhead) {
        AssetStore& store = *_assetStore;
        // Connected before the main load is started further down, so its progress cannot be
        // missed.
        _firstScreenFiles = store.loadProgress.add([this, &store, ahead](double ratio) {
            const auto id = store.signalledLoad();
            // Progress of other loads arrives here too; only the main load reaching 1.0 may start
            // the first screen's files.
            if (ratio < 1.0 || !id || !store.isMainLoad(*id)) return;
            _firstScreenFiles.disconnect();
            ahead(store);
        });
    }
    const std::size_t first = Assets::FIRST_SCREEN_COUNT;
    // Handed over before the load starts, so that the load can make use of the pictures already
    // decoded.
    if (_decodedAhead) _assetStore->mainAssetsManager->manager().useDecodedAhead(std::move(_decodedAhead));
    // The main list is cut at FIRST_SCREEN_COUNT: the files before it load now, those from it on
    // are only put aside. List and flags take the same range so that they stay matched.
    AssetStore::LoadId load = _assetStore->loadMainAssets(Assets::mainList(0, first), Assets::keepFlags(0, first));
    _assetStore->deferMainAssets(Assets::mainList(first), Assets::keepFlags(first));
    // Set before the callback is connected, so that it cannot overwrite the stage
    // _onAssetLoadComplete() sets.
    _stage = Stage::LoadingMainAssets;
    _mainLoad = _assetStore->whenLoaded(load, [this] { _onAssetLoadComplete(); });
    if (platform::startupTraceOn()) traceLoads();
}

void AppSetup::traceLoads() {
    // The load was requested before the signals below are connected, so its start is marked by
    // hand.
    platform::startupMark("set-up: main load started");
    AssetStore& store = *_assetStore;
    _loadTrace += store.loadStart.add([&store] {
        if (const auto id = store.signalledLoad())
            platform::startupMark("load " + std::to_string(*id) + (store.isMainLoad(*id) ? " (main)" : "") +
                                  " started");
    });
    _loadTrace += store.loadProgress.add([&store](double ratio) {
        const auto id = store.signalledLoad();
        if (id && ratio >= 1.0) platform::startupMark("load " + std::to_string(*id) + " at 100 %");
    });
    _loadTrace += store.loadComplete.add(
        [](AssetStore::LoadId id) { platform::startupMark("load " + std::to_string(id) + " loadComplete"); });
}

void AppSetup::_onAssetLoadComplete() {
    _mainLoad.disconnect();
    // Made while start-up waits: only the start screen shows it, and the main load's frames come sooner without it.
    _gc->startupImageTexture = getBackgroundAsTexture();
    _stage = Stage::WaitingToStart;
    _startDelay = _host.tweenEngine().delayedCall(
        START_DELAY, [this] { start(); }, this);
}

void AppSetup::start() {
    platform::startupMark("set-up: start");
    _stage = Stage::FirstSwitch;
    StateHandler& states = StateHandler::getInstance();
    // Connected before setState(), which begins the switch; the picture stays up until the signal
    // comes and is then removed once.
    _firstSwitch = states.onTransitionOutSignal.addOnce([this] {
        removeBackgroundImage();
        _stage = Stage::Running;
        platform::startupMark("set-up: first switch complete");
    });
    // All screens are known before the first is set, so it can lead to any of them. The front of
    // the list is the start screen, so the list's order matters.
    for (const GameScreen& screen : gameScreens()) states.addState(screen.id, screen.make, screen.pageView);
    const std::string& startScreen = gameScreens().front().id;
    states.setStartState(startScreen);
    states.setState(startScreen, false);
    WindowManager::getInstance();
    _deferredStart = _host.addFrameHook([this](double) { loadDeferredAfterFirstFrame(); });
}

void AppSetup::loadDeferredAfterFirstFrame() {
    // Frame hooks run before the frame is drawn: the hook after the one that saw the screen active follows its
    // first frame.
    const StateHandler& states = StateHandler::getInstance();
    const bool onView = states.currentState() && _host.activeScreen() == states.currentState();
    if (!_firstScreenDrawn) {
        // Once true it is not checked again: if frame 10 finds the screen active, frame 11 starts
        // the load, even if the screen has changed by then.
        _firstScreenDrawn = onView;
        return;
    }
    // Ends the hook, so the deferred files are requested once.
    _deferredStart.disconnect();
    platform::startupMark("set-up: deferred main load");
    _assetStore->loadDeferredMainAssets();
}

void AppSetup::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("state", "the screen on view", [](const std::vector<std::string>&) -> ReadOuts::Answer {
        // Read-outs are registered before the game starts; until the state machine exists the
        // answer is empty, and asking does not create it.
        if (!StateHandler::hasInstance()) return std::nullopt;
        return std::vector<std::string>{"state=" + StateHandler::getInstance().currentStateName()};
    });
    for (const GameScreen& screen : gameScreens())
        if (screen.addReadOuts) screen.addReadOuts(readOuts);
    SoundHandler::addReadOuts(readOuts);
}

std::shared_ptr<platform::Bitmap> AppSetup::decodeStartupPicture() {
    return platform::Bitmap::decode(STARTUP_IMAGE, STARTUP_IMAGE_SIZE);
}

void AppSetup::addBackgroundImage() {
    // A picture set before launch() is used as it is; decoding here is the fallback.
    if (!_startupPicture) _startupPicture = decodeStartupPicture();
    if (!_startupPicture || !_host.showNativeImage(*_startupPicture)) {
        platform::trace("AppSetup: the start-up picture cannot be shown");
        // Start-up goes on without a picture, and getBackgroundAsTexture() then returns null.
        _startupPicture.reset();
    }
}

std::shared_ptr<platform::Texture> AppSetup::getBackgroundAsTexture() const {
    if (!_startupPicture) return nullptr;
    // The ratio is screen pixels per logical unit: a screen 1920 wide gives 1920 / 640 = 3.
    return platform::Texture::fromBitmap(*_startupPicture,
                                         static_cast<float>(_fullWidth) / static_cast<float>(BASE_WIDTH));
}

void AppSetup::removeBackgroundImage() {
    if (_host.hasNativeImage()) _host.removeNativeImage();
    // From here on getBackgroundAsTexture() has no source, so the start screen's texture must have
    // been made before the first switch.
    _startupPicture.reset();
}

void AppSetup::shutdownServices() {
    // The same teardown every test uses: screens and overlays first, then what they used.
    StateHandler::resetInstanceForTests();
    WindowManager::resetInstanceForTests();
    // Goes before GameServices, from which the handler took the sound manager and tween engine it
    // refers to.
    SoundHandler::resetInstanceForTests();
    AssetStore::resetInstanceForTests();
    UserData::resetInstanceForTests();
    GameConstants::resetInstanceForTests();
    GameServices::uninstall();
}
