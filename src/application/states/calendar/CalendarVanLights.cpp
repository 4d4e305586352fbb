/*
 * Shows one image whose alpha carries the whole state of the light. flicker() connects advance()
 * to the frame event, and each step writes the next table value; off() and destroy() cut that
 * connection. on() sets full alpha but leaves a running flicker connected, so the next step
 * overwrites it.
 */
#include "application/states/calendar/CalendarVanLights.h"

#include "platform/display/Image.h"

// Alpha per frame: multiples of 0.01 in 0.90-1.00, averaging 0.948, in no pattern the eye picks up.
const std::array<float, CalendarVanLights::TABLE_SIZE> CalendarVanLights::FLICKER = {
    0.95f, 0.93f, 0.93f, 0.92f, 0.91f, 0.95f, 0.94f, 0.96f, 0.95f, 0.90f, 0.98f, 0.96f, 0.98f, 0.96f, 0.95f, 0.95f,
    1.00f, 0.96f, 0.94f, 0.95f, 0.95f, 0.98f, 0.93f, 0.94f, 0.95f, 0.90f, 0.92f, 0.97f, 0.91f, 0.95f, 0.97f, 0.93f,
    0.96f, 0.96f, 0.99f, 0.94f, 0.93f, 0.97f, 0.98f, 0.97f, 0.91f, 0.90f, 0.99f, 0.93f, 0.98f, 1.00f, 0.96f, 0.94f,
    0.92f, 0.96f, 0.99f, 0.98f, 0.95f, 0.97f, 0.98f, 0.93f, 0.92f, 0.95f, 0.94f, 0.95f, 0.96f, 0.91f, 0.97f, 0.99f,
    0.97f, 0.91f, 0.98f, 1.00f, 0.94f, 0.98f, 0.96f, 1.00f, 0.94f, 0.93f, 0.91f, 0.98f, 0.97f, 0.93f, 0.98f, 0.97f,
    0.98f, 0.91f, 0.94f, 0.93f, 0.95f, 0.96f, 0.96f, 0.91f, 0.93f, 0.92f, 0.98f, 0.93f, 0.90f, 0.93f, 0.99f, 0.95f,
    1.00f, 0.94f, 0.92f, 0.98f, 0.91f, 0.94f, 0.99f, 0.93f, 0.90f, 1.00f, 0.93f, 0.97f, 0.91f, 0.98f, 0.91f, 0.90f,
    0.90f, 0.95f, 0.95f, 0.93f, 0.95f, 0.92f, 0.93f, 0.97f, 0.97f, 0.94f, 0.95f, 0.93f, 0.96f, 0.97f, 0.97f, 0.95f,
    0.97f, 0.92f, 0.96f, 0.91f, 0.93f, 0.96f, 0.90f, 0.92f, 0.93f, 0.93f, 0.94f, 0.93f,
};

namespace {
constexpr float IMAGE_X = 10.0f;
constexpr float IMAGE_Y = -42.0f;
}  // namespace

CalendarVanLights::CalendarVanLights(std::shared_ptr<platform::Texture> texture)
    : _image(std::make_shared<platform::Image>(std::move(texture))) {
    _image->setPosition(IMAGE_X, IMAGE_Y);
    // Starts dark but stays a child, so switching on needs only an alpha change.
    _image->setAlpha(0.0f);
    addChild(_image);
}

CalendarVanLights::~CalendarVanLights() = default;

void CalendarVanLights::on() { _image->setAlpha(1.0f); }

void CalendarVanLights::off() {
    _image->setAlpha(0.0f);
    // The counter is kept, so a later flicker() goes on from the same place in the table.
    _step.disconnect();
}

void CalendarVanLights::flicker() {
    // A second connection would step the table twice a frame.
    if (_step.connected()) return;
    _step = onEnterFrame.add([this](double) { advance(); });
}

void CalendarVanLights::advance() {
    // Moves on before reading, so the first step uses entry 1; after entry 139 it wraps to 0.
    _counter = _counter >= TABLE_SIZE - 1 ? 0 : _counter + 1;
    _image->setAlpha(FLICKER[static_cast<std::size_t>(_counter)]);
}

void CalendarVanLights::destroy() {
    _step.disconnect();
    removeChildren(true);
}
