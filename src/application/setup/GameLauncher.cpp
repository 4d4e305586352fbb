/*
 * Runs the game inside a host and answers text queries about it. Construction starts decoding the
 * start-up picture and registers the queries; prepare() may add files decoded early; start() hands
 * both to a new Main2D and launches it, and stop() takes everything down again. A set _main is the
 * shared sign of a running game: without it the queries registered here answer nothing and
 * gotoScreen() refuses. Asset loads are timed by two listeners, which a frame hook attaches once
 * the asset store exists.
 */
#include "application/setup/GameLauncher.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/DecodeAhead.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"
#include "platform/webview/WebViews.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/AnalyticsTracking.h"
#include "application/framework/GameServices.h"
#include "application/framework/ReadOutText.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/setup/GameScreens.h"
#include "application/states/AbstractState.h"
#include "application/states/parents/ParentsState.h"

namespace {
// Spells the flag out, as std::to_string() would print 1 or 0.
std::string text(bool value) { return value ? "true" : "false"; }

using readout::number;
}  // namespace

// The async policy makes the decode begin on its own thread at once; the default one could put it
// off until get(). A launcher destroyed without start() waits in the future's destructor for the
// decode to end.
GameLauncher::GameLauncher(Frames frames)
    : _frames(frames), _startupPicture(std::async(std::launch::async, &AppSetup::decodeStartupPicture)) {
    addSetupReadOuts();
    AppSetup::addReadOuts(_readOuts);
}

// Covers a launcher dropped without stop(). After an earlier stop() the call finds no _main and
// returns.
GameLauncher::~GameLauncher() { stop(); }

platform::Application GameLauncher::application(const LaunchOptions& options) const {
    platform::Application app;
    app.name = NAME;
    app.windowTitle = NAME;
    app.userAgent = NAME;
    // A folder given by an option is a root, and the game gets its own folder below it: /tmp/run
    // becomes /tmp/run/duvazuzizu. Without the option the default of platform::Application stays.
    if (options.dataDir) app.dataFolder = *options.dataDir / NAME;
    if (options.picturesDir) app.photoFolder = *options.picturesDir / NAME;
    return app;
}

// The store folder is read from the host's application record, not from options.dataDir, so that
// option counts only if the host was made with what application() returned.
void GameLauncher::start(platform::Host& host, const LaunchOptions& options) {
    _host = &host;
    GameServices::install(host);
    UserData::configure(host.clock(), host.application().dataFolder);
    // Kept here as well as given to Main2D, because stop() waits on it before the game goes.
    _tracking = std::make_shared<AnalyticsTracking>(
        options.analyticsServer.value_or(platform::AnalyticsClient::defaultServer()), host.application().userAgent);
    ParentsState::setPageAddress(options.parentsUrl);
    // Entries left by an earlier start() would otherwise show up in this run's "loads" answer.
    _loads.clear();
    _running.clear();
    // The store is made once the GPU layer is ready, so the watch joins it from the frame loop.
    _loadWatchHook = host.addFrameHook([this](double) { watchLoads(); });
    _main = std::make_unique<Main2D>(host, _tracking);
    // get() waits if the decode still runs, rethrows what it threw and leaves the future invalid.
    // The test keeps a second start() from calling get() on an empty future; that run goes without
    // the picture.
    if (_startupPicture.valid()) _main->setStartupPicture(_startupPicture.get());
    // Passes null when prepare() was not called. After the move the launcher no longer holds the
    // decoded files.
    _main->setDecodedAhead(std::move(_decodedAhead));
    _main->launch();
    if (_frames == Frames::Stepped) AssetStore::getInstance().setFinishLoadsInFrame(true);
}

// Only the width matters, as the scale factor is worked out from it. Call this before start(),
// which passes the result on; later it would not reach that run.
void GameLauncher::prepare(const platform::DeviceFacts& facts, int screenWidth, int) {
    _decodedAhead = Main2D::decodeFirstFilesAhead(facts, screenWidth);
}

// The order matters: load listeners go first, then the store is flushed and the tracker drained
// while the game still exists, then Main2D is destroyed, and the services are shut down last.
void GameLauncher::stop() {
    // Comes before the test of _main, because start() adds the hook before it makes Main2D and may
    // throw in between.
    _loadWatchHook.disconnect();
    _loadWatch.disconnectAll();
    // Ends a repeated call or one before start(), so GameStopGuard and the destructor can both
    // call stop().
    if (!_main) return;
    if (_host && _host->quitRequested() && UserData::hasInstance()) UserData::getInstance().flushStore();
    if (_tracking) _tracking->waitIdle(ANALYTICS_DRAIN_MS);
    _main.reset();
    _host = nullptr;
    _tracking.reset();
    AppSetup::shutdownServices();
}

// Runs on each frame until the store exists, then cuts its own hook, so the listeners are added
// once per start().
void GameLauncher::watchLoads() {
    if (!AssetStore::hasInstance()) return;
    _loadWatchHook.disconnect();
    AssetStore& store = AssetStore::getInstance();
    // Both listeners keep a reference to the store, so stop() drops them before it tears the game
    // down.
    _loadWatch += store.loadStart.add([this, &store] {
        const std::optional<AssetStore::LoadId> id = store.signalledLoad();
        // Without an id there is no key to match the load's end with its start.
        if (!id) return;
        const AbstractState* screen =
            StateHandler::hasInstance() ? StateHandler::getInstance().currentState() : nullptr;
        // The first screen's files may load before the screen is made.
        const std::string& first = gameScreens().front().id;
        // The first case that fits wins: the main load keeps its own name even while a screen is
        // up, any other load takes the current screen's name, and with no screen yet
        // checkStateLoaded() picks between the first screen and "main".
        const std::string name = store.isMainLoad(*id)           ? "main"
                                 : screen                        ? screen->name()
                                 : store.checkStateLoaded(first) ? first
                                                                 : "main";
        // A steady clock keeps the duration right when the system time is changed. A second start
        // signal with the same id overwrites the entry and restarts its timing.
        _running[*id] = RunningLoad{name, std::chrono::steady_clock::now()};
    });
    _loadWatch += store.loadProgress.add([this, &store](double ratio) {
        const std::optional<AssetStore::LoadId> id = store.signalledLoad();
        auto it = id ? _running.find(*id) : _running.end();
        // A ratio such as 0.5 is only a step on the way. The first 1.0 records the time and erases
        // the entry, so another 1.0 for the same id adds no second line.
        if (ratio < 1.0 || it == _running.end()) return;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - it->second.started;
        _loads.push_back({it->second.screen, took.count()});
        _running.erase(it);
    });
}

bool GameLauncher::gotoScreen(const std::string& id) {
    // _main is set before launch() runs, so it alone does not prove that the state handler exists.
    if (!_main || !StateHandler::hasInstance()) return false;
    return StateHandler::getInstance().setState(id);
}

// Can run in the constructor because the lambdas only capture this here; they look at the game
// when asked.
void GameLauncher::addSetupReadOuts() {
    // The launcher owns the registry, so its queries never outlive it.
    _readOuts.add("facts", "the device record", [this](const std::vector<std::string>&) -> ReadOuts::Answer {
        // This test covers _host too: start() sets the host before _main, and stop() clears it
        // only after _main is reset.
        if (!_main) return std::nullopt;
        const GameConstants& gc = GameConstants::getInstance();
        return std::vector<std::string>{
            "stageWidth=" + std::to_string(gc.stageWidth),
            "stageHeight=" + std::to_string(gc.stageHeight),
            "fullscreenWidth=" + std::to_string(gc.fullscreenWidth),
            "fullscreenHeight=" + std::to_string(gc.fullscreenHeight),
            "scaleFactor=" + number(gc.scaleFactor),
            "antiAliasing=" + std::to_string(_main->antiAliasing()),
            "isLowSpec=" + text(gc.isLowSpec),
            "isiPad=" + text(gc.isiPad),
            "iOS=" + text(gc.iOS),
            "handleLostContext=" + text(_main->handleLostContext()),
            "multitouch=" + text(_main->multitouchEnabled()),
            "deviceName=" + gc.deviceName,
            "deviceType=" + gc.deviceType,
            "deviceGroup=" + gc.deviceGroup,
            "deviceVersion=" + gc.deviceVersion,
            "gpuProfile=" + _main->gpuProfile(),
            "osDescription=" + _host->deviceFacts().osDescription(),
        };
    });
    _readOuts.add("today", "today's level and the next playable one",
                  [this](const std::vector<std::string>&) -> ReadOuts::Answer {
                      if (!_main) return std::nullopt;
                      const UserData& userdata = UserData::getInstance();
                      // currentLevel is given as stored, one below the level in the game's page
                      // view: 4 here is 5 there.
                      return std::vector<std::string>{
                          "todayDate=" + std::to_string(userdata.todayDate()),
                          "nextPlayableLevel=" + std::to_string(userdata.nextPlayableLevel()),
                          "currentLevel=" + std::to_string(userdata.currentLevel()),
                      };
                  });
    _readOuts.add("loads", "the screens' asset loads", [this](const std::vector<std::string>&) -> ReadOuts::Answer {
        if (!_main) return std::nullopt;
        std::vector<std::string> lines;
        // Loads are listed in the order they ended; one still running is left out.
        for (const LoadTime& load : _loads) lines.push_back("load=" + load.screen + " " + number(load.ms));
        // Tells a running game with no finished load apart from a game that does not run, which
        // gives no answer at all.
        if (lines.empty()) lines.push_back("load=none");
        return lines;
    });
    _readOuts.add("webview", "the web view", [this](const std::vector<std::string>&) -> ReadOuts::Answer {
        if (!_main || !_host) return std::nullopt;
        platform::WebViews& views = _host->webViews();
        std::vector<std::string> lines{"backend=" + views.backend(), "supported=" + text(views.isSupported())};
        // The shared pointer keeps the view alive while its status is read. A disposed view still
        // returned here is described with disposed=true, while "link" treats it as none.
        const std::shared_ptr<platform::WebView> view = views.lastView();
        if (!view) {
            lines.push_back("view=none");
            return lines;
        }
        const platform::WebViewStatus status = view->status();
        const platform::WebViewport& v = status.viewport;
        lines.push_back("viewport=" + (status.hasViewport ? std::to_string(v.x) + "," + std::to_string(v.y) + "," +
                                                                std::to_string(v.width) + "," + std::to_string(v.height)
                                                          : std::string("none")));
        lines.push_back("attached=" + text(status.attached));
        lines.push_back("url=" + status.url);
        lines.push_back("loaded=" + text(status.loaded));
        lines.push_back("title=" + status.title);
        lines.push_back("disposed=" + text(status.disposed));
        return lines;
    });
    _readOuts.add("drawstats", "the last frame's draws", [this](const std::vector<std::string>&) -> ReadOuts::Answer {
        if (!_main || !_host) return std::nullopt;
        const platform::DrawStats& s = _host->renderer().drawStatsLastFrame();
        const platform::Stage& stage = _host->stage();
        // The cast makes the product a double, so a large stage cannot overflow an integer.
        const double screen = static_cast<double>(stage.pixelWidth()) * stage.pixelHeight();
        // Expresses a pixel count in whole stages: 1572864 pixels on a 1024 by 768 stage give
        // "2.00". A stage without area gives "0.00" instead of a division by zero.
        auto screens = [&](double pixels) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", screen > 0.0 ? pixels / screen : 0.0);
            return std::string(buf);
        };
        return std::vector<std::string>{
            "drawCalls=" + std::to_string(s.drawCalls),
            "quads=" + std::to_string(s.quads),
            "fill=" + screens(s.pixelsCovered),
            "blended=" + screens(s.pixelsBlended),
        };
    });
    // The page on view asks for an address, as a tapped link would ("window": in a new window).
    _readOuts.add(
        "link", "the web view's page",
        [this](const std::vector<std::string>& args) -> ReadOuts::Answer {
            if (!_main || !_host) return std::nullopt;
            const std::shared_ptr<platform::WebView> view = _host->webViews().lastView();
            if (!view || view->status().disposed) return std::vector<std::string>{"link=none"};
            // Needs at least one word. The check below admits a second word only if it is
            // "window", so two words mean a new window.
            const platform::Navigation navigation{args[0], true, args.size() == 2};
            return std::vector<std::string>{"link=" + std::string(platform::verdictName(view->follow(navigation))) +
                                            " " + args[0]};
        },
        [](const std::vector<std::string>& args) -> std::string {
            const bool fits = args.size() == 1 || (args.size() == 2 && args[1] == "window");
            return fits ? std::string() : "link takes an address and optionally window";
        });
    _readOuts.add("store", "the players' store as one line of JSON",
                  [this](const std::vector<std::string>&) -> ReadOuts::Answer {
                      if (!_main) return std::nullopt;
                      // dump() without an indent writes no line breaks and escapes those inside
                      // strings. This is the store in memory, which may be ahead of what "disk"
                      // reads.
                      return std::vector<std::string>{"store=" + UserData::getInstance().storeData().dump()};
                  });
    _readOuts.add("disk", "the store file as last flushed",
                  [this](const std::vector<std::string>&) -> ReadOuts::Answer {
                      if (!_main) return std::nullopt;
                      std::ifstream file(UserData::getInstance().storeFilePath(), std::ios::binary);
                      if (!file) return std::vector<std::string>{"disk=none"};
                      std::ostringstream text;
                      text << file.rdbuf();
                      // One line, as the file may hold new lines.
                      const nlohmann::json record = nlohmann::json::parse(text.str(), nullptr, false);
                      // parse() was told not to throw, so broken or empty text comes back as a
                      // discarded value. Good text is written anew, so spacing and key order can
                      // differ from the file's.
                      return std::vector<std::string>{
                          "disk=" + (record.is_discarded() ? std::string("unreadable") : record.dump())};
                  });
    _readOuts.add(
        "pages", "the page views since the last ask", [this](const std::vector<std::string>&) -> ReadOuts::Answer {
            if (!_main) return std::nullopt;
            // GameConstants holds the tracker by its abstract type; one of another class makes the
            // cast null, and the query then answers nothing.
            auto tracking = std::dynamic_pointer_cast<AnalyticsTracking>(GameConstants::getInstance().tracking);
            if (!tracking) return std::nullopt;
            return tracking->takeRecentViews();
        });
}
