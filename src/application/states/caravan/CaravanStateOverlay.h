#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"

class ProgressBar;
namespace platform {
class Image;
class Quad;
}  // namespace platform

// Over the whole caravan screen: the camera's white blink, and the dark hold-to-clear overlay with its icon and
// filling red bar. Its backdrop takes every new touch while it shows.
class CaravanStateOverlay final : public platform::Sprite {
public:
    static constexpr double BLINK_S = 0.75;

    explicit CaravanStateOverlay(const GameServices& services);
    ~CaravanStateOverlay() override;

    void showBlink();
    void showCleanAllIcon();
    void showCleanAllProgress(double progress);
    void hideCleanAllIcon();

    const std::shared_ptr<platform::Quad>& backdrop() const { return _backdrop; }
    const std::shared_ptr<ProgressBar>& bar() const { return _bar; }
    bool isBlinking() const;

private:
    GameServices _services;
    std::shared_ptr<platform::Quad> _backdrop;
    std::shared_ptr<ProgressBar> _bar;
    std::shared_ptr<platform::Image> _icon;
};
