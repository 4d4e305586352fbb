#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/ReleaseQueue.h"
#include "platform/core/Signal.h"
#include "platform/host/FixedStepTimer.h"
#include "platform/host/FrameStats.h"
#include "platform/host/HostedScreen.h"
#include "platform/host/InputActions.h"
#include "platform/host/NativeImageLayer.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class AnimationClock;
class Bitmap;
class DeviceFacts;
class Renderer;
class SoundManager;
class Stage;
class TweenEngine;
class WebViews;

struct HostConfig final {
    // Headless: SDL's "offscreen" video driver, no window shown, the given size. Desktop: a window of the given
    // size, or (0 x 0) the largest 4:3 size that fits the display. SDL's video starts with the first host of the
    // process and stays, so that one decides which it is.
    bool headless = false;
    int width = 0;
    int height = 0;
    // The game's names and folders. With a name, empty folders become the user's own folders for it; without
    // one, they stay empty: nothing is stored and no photo saved.
    Application application;
    // Injected services; the host makes the real ones when left empty.
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Random> random;
    std::shared_ptr<DeviceFacts> deviceFacts;
    // Native web views; empty: a recording double when headless (never a display), the desktop's real ones else.
    std::shared_ptr<WebViews> webViews;
    // Called with the device facts and the window's size before the window and renderer are made, which take most
    // of a cold start: work that needs neither can begin beside them.
    std::function<void(const DeviceFacts&, int width, int height)> beforeWindow;
};

// The engine host: one per process. Owns the SDL window, the renderer, the stage, both tween clocks and the
// sound manager, runs one screen at a time, and advances everything one frame at a time in a fixed order.
class Host final {
public:
    // Fails (throws std::runtime_error) when there is already a host, or SDL or the GPU renderer cannot start.
    explicit Host(HostConfig config);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const Application& application() const { return _application; }
    Stage& stage() { return *_stage; }
    Renderer& renderer() { return *_renderer; }
    TweenEngine& tweenEngine() { return *_tweens; }
    AnimationClock& animationClock() { return *_animationClock; }
    SoundManager& soundManager() { return *_sound; }
    DeviceFacts& deviceFacts() { return *_deviceFacts; }
    Clock& clock() { return *_clock; }
    Random& random() { return *_random; }
    WebViews& webViews() { return *_webViews; }
    SDL_Window* window() const { return _window; }

    // The window's drawable size in pixels: the device's full screen.
    int screenWidth() const { return _screenWidth; }
    int screenHeight() const { return _screenHeight; }
    // Logical stage size in stage units; the stage is stretched over the whole screen.
    void setStageSize(float width, float height);

    // The one screen: its display goes to the bottom of the stage (overlays the game put on the stage stay
    // above it), then initialize() runs. nullptr takes the current one off the stage.
    void setActiveScreen(std::shared_ptr<HostedScreen> screen);
    HostedScreen* activeScreen() const { return _screen.get(); }
    // The active screen's update() runs only while playing.
    bool isPlaying() const { return _playing; }
    void setPlaying(bool playing) { _playing = playing; }

    // Named actions "left", "right", "jump": arrow keys and space, and the game's on-screen controls.
    InputActions& input() { return _input; }
    void setActionValue(const std::string& name, float value) { _input.setActionValue(name, value); }
    bool isActionActive(const std::string& name) const { return _input.isActive(name); }

    // Focus of the app. Losing it ends every touch. notifyFocus is what the window's focus events call; the
    // driver calls it too. Repeated reports of the same focus raise nothing.
    Signal<> onFocusLost;
    Signal<> onFocusGained;
    void notifyFocus(bool gained);
    bool hasFocus() const { return _focused; }

    // Input queued for the next frame's input step, in stage units.
    enum class TouchKind { Press, Move, Release };
    void queueTouch(TouchKind kind, float stageX, float stageY);
    // Key by SDL name ("Left", "Space") or by action-friendly names ("left", "right", "up", "space").
    // False when the name is not a key.
    bool queueKey(const std::string& name, bool down);

    // Start-up picture over everything the stage draws, in screen pixels (see NativeImageLayer::cover).
    bool showNativeImage(const Bitmap& bitmap);
    void removeNativeImage() { _nativeImage.remove(); }
    bool hasNativeImage() const { return _nativeImage.isShown(); }

    // Keeps the object until the end of the current frame's logic (the next one's, outside a frame): the one way
    // to let go of a screen or overlay from inside its own handlers.
    void releaseAfterFrame(std::shared_ptr<const void> object) { _releases.release(std::move(object)); }
    std::size_t pendingReleases() const { return _releases.size(); }

    // Per-frame work of other services (asset managers), run after sound bookkeeping with the frame's time.
    Connection addFrameHook(std::function<void(double)> hook) { return _frameHooks.add(std::move(hook)); }

    // One frame: input, tween engine, animation clock, frame listeners, the screen's update (while playing),
    // sound, frame hooks, releases, then drawing. dt in seconds.
    void advanceFrame(double dt);
    // The logic part of a frame, without drawing; run() takes several of these per drawn frame to catch up.
    void step(double dt);
    // Draws the stage and the native layer and presents.
    void renderFrame();
    // Desktop loop: fixed 1/60 s steps from the real time until quit() or the window closes.
    void run();
    void quit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }

    // The screen as it stands, native layer included, at the screen's pixel size; null when it cannot be read.
    std::shared_ptr<Bitmap> capture();
    // The same as a PNG file; false when it cannot be written.
    bool screenshot(const std::filesystem::path& path);
    const FrameStats& frameStats() const { return _stats; }

private:
    struct QueuedInput {
        enum class Kind { Touch, Key, Focus } kind = Kind::Touch;
        TouchKind touch = TouchKind::Press;
        float x = 0.0f, y = 0.0f;
        std::string action;
        bool down = false;
    };

    void drawScreen();
    void pollEvents();
    void handleEvent(const SDL_Event& event);
    void processInput();
    void dispatchTouch(TouchKind kind, float stageX, float stageY);
    void applyFocus(bool gained);
    float toStageX(float pixelX) const;
    float toStageY(float pixelY) const;

    static Host* _current;

    Application _application;
    SDL_Window* _window = nullptr;
    int _screenWidth = 0;
    int _screenHeight = 0;
    bool _headless = false;
    std::shared_ptr<Clock> _clock;
    std::shared_ptr<Random> _random;
    std::shared_ptr<DeviceFacts> _deviceFacts;
    std::shared_ptr<WebViews> _webViews;
    std::unique_ptr<Renderer> _renderer;
    std::shared_ptr<Stage> _stage;  // shared: display objects hand out weak references to their root
    std::unique_ptr<TweenEngine> _tweens;
    std::unique_ptr<AnimationClock> _animationClock;
    std::unique_ptr<SoundManager> _sound;
    std::jthread _audioOpening;
    NativeImageLayer _nativeImage;

    std::shared_ptr<HostedScreen> _screen;
    bool _playing = false;
    InputActions _input;
    std::deque<QueuedInput> _queue;
    bool _pointerDown = false;  // a touch is in progress (mouse button held)
    bool _focused = true;
    Signal<double> _frameHooks;
    ReleaseQueue _releases;
    bool _quitRequested = false;
    double _time = 0.0;  // seconds of host time, for touch timestamps
    FixedStepTimer _timer;
    FrameStats _stats;
    double _pendingUpdateMs = 0.0;  // logic time of the steps since the last drawing
    // For the start-up timeline.
    bool _framePresented = false;
    bool _screenPresented = false;
};

}  // namespace platform
