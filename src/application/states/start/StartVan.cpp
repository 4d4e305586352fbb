/*
 * Stacks the van picture and the beam as two child images, the beam added last so that it is drawn
 * over the van, and turns touch off.
 */
#include "application/states/start/StartVan.h"

#include "platform/display/Image.h"
#include "platform/display/Texture.h"

StartVan::StartVan(std::shared_ptr<platform::Texture> van, std::shared_ptr<platform::Texture> lights)
    : _van(std::make_shared<platform::Image>(std::move(van))),
      _lights(std::make_shared<platform::Image>(std::move(lights))) {
    _van->setName("splash_van");
    _lights->setName("splash_van_lights");
    // Makes the beam's left-middle the point that setPosition() places, whatever the beam's
    // height.
    _lights->setPivot(0.0f, _lights->height() / 2.0f);
    _lights->setPosition(_van->width() - LIGHTS_INSET_X, _van->height() - LIGHTS_INSET_Y);
    setTouchable(false);
    addChild(_van);
    addChild(_lights);
}
