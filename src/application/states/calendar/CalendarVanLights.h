#pragma once

#include <array>
#include <memory>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
class Texture;
}  // namespace platform

// The van's headlight glow: off, on, or on with a flicker stepped once a frame from a fixed table.
class CalendarVanLights final : public platform::Sprite {
public:
    static constexpr int TABLE_SIZE = 140;
    static const std::array<float, TABLE_SIZE> FLICKER;

    explicit CalendarVanLights(std::shared_ptr<platform::Texture> texture);
    ~CalendarVanLights() override;

    void on();
    void off();
    // Steps on every frame while the lights are on the stage; a second call changes nothing.
    void flicker();
    bool isFlickering() const { return _step.connected(); }
    void destroy();

    int counter() const { return _counter; }
    platform::Image& image() { return *_image; }

private:
    void advance();

    std::shared_ptr<platform::Image> _image;
    int _counter = 0;
    platform::ScopedConnection _step;
};
