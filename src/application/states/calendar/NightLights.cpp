/*
 * Keeps a list of lights and paints them into a render texture that this image displays. The
 * picture is a snapshot: moving or fading a light shows only after update() is called. destroy()
 * releases the texture, after which the other methods return without doing anything.
 */
#include "application/states/calendar/NightLights.h"

#include "platform/display/RenderTexture.h"

// The base class is built before the render texture member exists, so the image starts with no
// texture and takes it, and its size, in the body.
NightLights::NightLights(float width, float height, float scaleFactor)
    : platform::Image(nullptr), _renderTexture(std::make_unique<platform::RenderTexture>(width, height, scaleFactor)) {
    setTexture(_renderTexture->texture());
    readjustSize();
    setTouchable(false);
}

NightLights::~NightLights() = default;

void NightLights::addLight(const std::string& id, std::shared_ptr<platform::DisplayObject> light) {
    if (!_renderTexture || !light) return;
    if (!_lights) _lights.emplace();
    _lights->push_back({id, std::move(light)});
    update();
}

// Does not redraw, so the picture keeps the removed light until the next update().
std::shared_ptr<platform::DisplayObject> NightLights::removeLight(const std::string& id) {
    if (!_renderTexture || !_lights) return nullptr;
    std::shared_ptr<platform::DisplayObject> taken;
    std::erase_if(*_lights, [&](const Light& light) {
        if (light.id != id) return false;
        taken = light.object;
        return true;
    });
    return taken;
}

void NightLights::update() {
    if (!_renderTexture) return;
    ++_redraws;
    // One binding of the target for the clear and every light, so they share batches.
    _renderTexture->drawBundled([this] {
        _renderTexture->clear(0x000000, 1.0f);
        if (!_lights) return;
        for (const Light& light : *_lights) _renderTexture->draw(*light.object);
    });
}

void NightLights::destroy() {
    if (_lights) _lights->clear();
    _lights.reset();
    if (_renderTexture) _renderTexture->dispose();
    _renderTexture.reset();
    setTexture(nullptr);
    removeFromParent();
}
