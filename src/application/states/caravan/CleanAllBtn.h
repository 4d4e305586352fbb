#pragma once

#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"

namespace platform {
class Image;
class Texture;
class Tween;
}  // namespace platform

// The hold-to-clear button: held for two seconds (wherever the finger slides) it completes; lifted earlier it
// stops. Reports "STARTED", "RUNNING" with the progress, "STOPPED" and "COMPLETED".
class CleanAllBtn final : public platform::Sprite {
public:
    static constexpr double COUNT_DOWN_TIME = 2.0;

    explicit CleanAllBtn(const GameServices& services);
    ~CleanAllBtn() override;

    void setUpEventListener();
    void disableEventListener();
    bool isArmed() const { return _listening.connected(); }
    bool isCounting() const { return _countDown != nullptr; }

    platform::Signal<const std::string&, double> cleanAllCountDownSignal;

private:
    void touchHandler(platform::TouchEvent& event);
    void stop();
    void complete();

    GameServices _services;
    std::shared_ptr<platform::Texture> _up, _down;
    std::shared_ptr<platform::Image> _picture;
    std::shared_ptr<platform::Tween> _countDown;
    int _touchId = -1;
    platform::ScopedConnection _listening;
};
