#include "platform/host/Host.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "platform/core/Memory.h"
#include "platform/core/StartupTrace.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/host/RasteriserThreads.h"
#include "platform/image/Bitmap.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/SoundManager.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"
#include "platform/webview/NativeWebViews.h"
#include "platform/webview/RecordingWebViews.h"

namespace platform {

Host* Host::_current = nullptr;

namespace {

using SteadyClock = std::chrono::steady_clock;

// One touch point: multitouch is off.
constexpr int TOUCH_ID = 0;

double millisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// The largest 4:3 window that leaves room for the desktop's panels and the window frame.
void fitDesktopWindow(int& width, int& height) {
    SDL_Rect usable{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int maxWidth = usable.w * 9 / 10;
    int maxHeight = usable.h * 9 / 10;
    height = std::min(maxHeight, maxWidth * 3 / 4);
    height -= height % 3;
    width = height * 4 / 3;
    if (width <= 0 || height <= 0) {
        width = 1024;
        height = 768;
    }
}

// SDL's video starts once and stays for the process's life, like the audio device: a host that goes and another
// that comes (tests) reuse it. So the first host of a process decides whether it is headless.
void startVideo() {
    static bool started = false;
    if (started) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("Host: SDL video: ") + SDL_GetError());
    started = true;
}

// Action names for keys, and SDL's own key names, case-insensitively.
SDL_Keycode keyFromName(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "left") return SDLK_LEFT;
    if (lower == "right") return SDLK_RIGHT;
    if (lower == "up") return SDLK_UP;
    if (lower == "down") return SDLK_DOWN;
    if (lower == "space" || lower == "jump") return SDLK_SPACE;
    return SDL_GetKeyFromName(name.c_str());
}

const char* actionForKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP:
    case SDLK_SPACE: return "jump";
    default: return nullptr;
    }
}

}  // namespace

Host::Host(HostConfig config) : _application(std::move(config.application)), _headless(config.headless) {
    if (_current) throw std::runtime_error("Host: there is already a host in this process");
    startupMark("host");
    leaveCoreToGame(std::thread::hardware_concurrency());
    tuneAllocator();
    // Over any SDL_VIDEODRIVER of the environment: headless must never open a window on a desktop.
    if (_headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // X11 (XWayland too) lets native views such as the web view live inside the game's window.
    else
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // The desktop build has no other input than the mouse; touch screens still arrive as mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    startVideo();
    startupMark("host: video started");
    if (!_application.name.empty()) {
        if (_application.dataFolder.empty()) _application.dataFolder = userDataHome() / _application.name;
        if (_application.photoFolder.empty()) {
            const std::filesystem::path pictures = PhotoLibrary::picturesFolder();
            if (!pictures.empty()) _application.photoFolder = pictures / _application.name;
        }
    }

    _screenWidth = config.width;
    _screenHeight = config.height;
    if (_screenWidth <= 0 || _screenHeight <= 0) {
        if (_headless) {
            _screenWidth = 1024;
            _screenHeight = 768;
        } else {
            fitDesktopWindow(_screenWidth, _screenHeight);
        }
    }
    _deviceFacts = config.deviceFacts
                       ? config.deviceFacts
                       : std::make_shared<DesktopDeviceFacts>(_screenWidth, _screenHeight, _application.name);
    if (config.beforeWindow) config.beforeWindow(*_deviceFacts, _screenWidth, _screenHeight);
    Uint32 flags = Renderer::prepareWindow() | (_headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    _window = SDL_CreateWindow(_application.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               _screenWidth, _screenHeight, flags);
    if (!_window) {
        std::string error = SDL_GetError();
        throw std::runtime_error("Host: cannot open a window: " + error);
    }
    startupMark("host: window made");
    _renderer = Renderer::create(_window);
    startupMark("host: renderer made");
    if (!_renderer) {
        SDL_DestroyWindow(_window);
        throw std::runtime_error("Host: no GPU renderer for the window");
    }
    // The audio device opens beside the game's start-up rather than in its way; a sound's first use waits for it.
    // After the window and renderer: their loading of the GL driver would otherwise wait for its libraries.
    _audioOpening = std::jthread([] {
        AudioDevice::instance().ensureOpen();
        SDL_TLSCleanup();
    });
    // The desktop loop is paced by the display; headless frames run as fast as they can.
    SDL_RenderSetVSync(_renderer->sdlRenderer(), _headless ? 0 : 1);

    _clock = config.clock ? config.clock : std::make_shared<SystemClock>();
    _random = config.random ? config.random : std::make_shared<SeededRandom>();
    _webViews = config.webViews ? config.webViews
                : _headless     ? std::make_shared<RecordingWebViews>()
                                : makeNativeWebViews(_window);
    startupMark("host: web views made");
    _stage = std::make_shared<Stage>(static_cast<float>(_screenWidth), static_cast<float>(_screenHeight));
    _stage->setPixelSize(_screenWidth, _screenHeight);
    _tweens = std::make_unique<TweenEngine>();
    _animationClock = std::make_unique<AnimationClock>();
    _sound = std::make_unique<SoundManager>();
    startupMark("host: sound opened");
    _current = this;
}

Host::~Host() {
    if (_audioOpening.joinable()) _audioOpening.join();
    // The screen and everything on the stage go before the clocks and the renderer they use.
    _screen.reset();
    _releases.flush();
    // Views are children of the window, so they go first.
    _webViews.reset();
    _frameHooks.removeAll();
    _stage.reset();
    _tweens.reset();
    _animationClock.reset();
    _sound.reset();
    _nativeImage.remove();
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
    _current = nullptr;
}

void Host::setStageSize(float width, float height) { _stage->setStageSize(width, height); }

void Host::setActiveScreen(std::shared_ptr<HostedScreen> screen) {
    if (_screen) {
        if (DisplayObjectPtr old = _screen->displayObject()) old->removeFromParent();
    }
    _screen = std::move(screen);
    if (!_screen) return;
    if (DisplayObjectPtr display = _screen->displayObject()) _stage->addChildAt(display, 0);
    // Keep the screen alive through its own initialize(), which may hand the host another screen.
    std::shared_ptr<HostedScreen> keep = _screen;
    keep->initialize();
}

void Host::notifyFocus(bool gained) {
    QueuedInput input;
    input.kind = QueuedInput::Kind::Focus;
    input.down = gained;
    _queue.push_back(std::move(input));
}

void Host::applyFocus(bool gained) {
    if (gained == _focused) return;
    _focused = gained;
    if (gained) {
        onFocusGained.dispatch();
        return;
    }
    // A touch cannot end while the app is away: end it now, and forget held keys whose release never comes.
    _pointerDown = false;
    _stage->cancelTouches();
    _input.releaseKeys();
    onFocusLost.dispatch();
}

void Host::queueTouch(TouchKind kind, float stageX, float stageY) {
    QueuedInput input;
    input.kind = QueuedInput::Kind::Touch;
    input.touch = kind;
    input.x = stageX;
    input.y = stageY;
    _queue.push_back(std::move(input));
}

bool Host::queueKey(const std::string& name, bool down) {
    SDL_Keycode key = keyFromName(name);
    if (key == SDLK_UNKNOWN) return false;
    QueuedInput input;
    input.kind = QueuedInput::Kind::Key;
    const char* action = actionForKey(key);
    input.action = action ? action : "";
    input.down = down;
    _queue.push_back(std::move(input));
    return true;
}

float Host::toStageX(float pixelX) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return w > 0 ? pixelX * _stage->stageWidth() / static_cast<float>(w) : pixelX;
}

float Host::toStageY(float pixelY) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return h > 0 ? pixelY * _stage->stageHeight() / static_cast<float>(h) : pixelY;
}

void Host::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: _quitRequested = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) applyFocus(false);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) applyFocus(true);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            dispatchTouch(TouchKind::Press, toStageX(static_cast<float>(event.button.x)),
                          toStageY(static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        dispatchTouch(TouchKind::Move, toStageX(static_cast<float>(event.motion.x)),
                      toStageY(static_cast<float>(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            dispatchTouch(TouchKind::Release, toStageX(static_cast<float>(event.button.x)),
                          toStageY(static_cast<float>(event.button.y)));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat) break;
        if (const char* action = actionForKey(event.key.keysym.sym))
            _input.setKeyValue(action, event.type == SDL_KEYDOWN ? 1.0f : 0.0f);
        break;
    default: break;
    }
}

void Host::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

// One touch point only: the mouse is captured while pressed, and motion without a press is not a touch.
void Host::dispatchTouch(TouchKind kind, float stageX, float stageY) {
    switch (kind) {
    case TouchKind::Press:
        if (_pointerDown) _stage->processTouch(TOUCH_ID, TouchPhase::Ended, stageX, stageY, _time);
        _pointerDown = true;
        if (!_headless) SDL_CaptureMouse(SDL_TRUE);
        _stage->processTouch(TOUCH_ID, TouchPhase::Began, stageX, stageY, _time);
        break;
    case TouchKind::Move:
        if (_pointerDown) _stage->processTouch(TOUCH_ID, TouchPhase::Moved, stageX, stageY, _time);
        break;
    case TouchKind::Release:
        if (!_pointerDown) break;
        _pointerDown = false;
        if (!_headless) SDL_CaptureMouse(SDL_FALSE);
        _stage->processTouch(TOUCH_ID, TouchPhase::Ended, stageX, stageY, _time);
        break;
    }
}

void Host::processInput() {
    pollEvents();
    // Queued input is taken as a batch: what a handler queues now waits for the next frame.
    std::deque<QueuedInput> batch;
    batch.swap(_queue);
    for (const QueuedInput& input : batch) {
        switch (input.kind) {
        case QueuedInput::Kind::Touch: dispatchTouch(input.touch, input.x, input.y); break;
        case QueuedInput::Kind::Key:
            if (!input.action.empty()) _input.setKeyValue(input.action, input.down ? 1.0f : 0.0f);
            break;
        case QueuedInput::Kind::Focus: applyFocus(input.down); break;
        }
    }
}

bool Host::showNativeImage(const Bitmap& bitmap) { return _nativeImage.show(_renderer->sdlRenderer(), bitmap); }

void Host::step(double dt) {
    _time += dt;
    processInput();
    _tweens->update(dt);
    _animationClock->advanceTime(dt);
    _stage->advanceFrame(dt);
    if (_playing && _screen) {
        std::shared_ptr<HostedScreen> keep = _screen;
        keep->update(dt);
    }
    _sound->update(dt);
    _frameHooks.dispatch(dt);
    _releases.flush();
    _webViews->pump();
}

void Host::drawScreen() {
    _renderer->render(*_stage, false);
    _nativeImage.draw(_renderer->sdlRenderer(), _screenWidth, _screenHeight);
}

void Host::renderFrame() {
    drawScreen();
    _renderer->present();
    if (!_screenPresented && startupTraceOn()) {
        if (_screen || !_framePresented)
            startupMark(_screen ? "first screen's first frame presented" : "first frame presented");
        _framePresented = true;
        _screenPresented = _screen != nullptr;
    }
}

void Host::advanceFrame(double dt) {
    auto start = SteadyClock::now();
    step(dt);
    double updateMs = millisecondsSince(start);
    start = SteadyClock::now();
    renderFrame();
    _stats.record(updateMs, millisecondsSince(start));
}

void Host::run() {
    // A step back, so the first frame runs at once: a cold start waits for it.
    std::int64_t last = _clock->milliseconds() - static_cast<std::int64_t>(std::ceil(_timer.step() * 1000.0));
    while (!_quitRequested) {
        std::int64_t now = _clock->milliseconds();
        int steps = _timer.advance(static_cast<double>(now - last) / 1000.0);
        last = now;
        if (steps == 0) {
            // Faster than 60 Hz (or no vsync): nothing is due yet, so give the time back.
            SDL_Delay(1);
            continue;
        }
        auto start = SteadyClock::now();
        for (int i = 0; i < steps && !_quitRequested; ++i) step(_timer.step());
        double updateMs = millisecondsSince(start);
        start = SteadyClock::now();
        // Present waits for vsync, which paces the loop.
        renderFrame();
        _stats.record(updateMs, millisecondsSince(start));
    }
}

std::shared_ptr<Bitmap> Host::capture() {
    // Drawn again rather than read after present, when the back buffer's content is undefined.
    drawScreen();
    return _renderer->readPixels();
}

bool Host::screenshot(const std::filesystem::path& path) {
    std::shared_ptr<Bitmap> pixels = capture();
    return pixels && pixels->savePng(path);
}

}  // namespace platform
