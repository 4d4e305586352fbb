/*
 * Keeps an offscreen target and routes each drawing call through begin() and end(). The outermost
 * begin() binds the target and the matching end() releases it, so calls nested in drawBundled()
 * reuse the binding. Without a source or a current renderer begin() fails and nothing is drawn.
 */
#include "platform/display/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"
#include "platform/display/Renderer.h"
#include "platform/display/Texture.h"

namespace platform {

RenderTexture::RenderTexture(float width, float height, float scale)
    : _width(width), _height(height), _scale(scale > 0.0f ? scale : 1.0f) {
    Renderer* renderer = Renderer::current();
    if (!renderer) return;
    const int w = std::max(1, static_cast<int>(std::ceil(width * _scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(height * _scale)));
    _source = renderer->createRenderTarget(w, h);
    // Pixels are rounded up, and the sub-texture trims the excess: 10.3 units at scale 2 need 20.6
    // pixels, get 21, and still show as 10.3 units.
    _texture = Texture::subTexture(Texture::fromSource(_source, _scale), {0.0f, 0.0f, width, height});
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::begin() {
    Renderer* renderer = Renderer::current();
    if (!_source || !renderer) return false;
    if (_bundleDepth++ == 0) renderer->painter().pushTarget(_source.get(), {_scale, 0.0f, 0.0f, _scale, 0.0f, 0.0f});
    return true;
}

void RenderTexture::end() {
    // Only a begin() that returned true may be paired with this, or the depth goes out of step.
    if (--_bundleDepth == 0) {
        if (Renderer* renderer = Renderer::current()) renderer->painter().popTarget();
    }
}

void RenderTexture::draw(DisplayObject& object, const Matrix* matrix, float alpha) {
    if (!begin()) return;
    Painter& painter = Renderer::current()->painter();
    painter.renderObject(object, matrix ? *matrix : object.localMatrix(), object.alpha() * alpha);
    end();
}

void RenderTexture::drawBundled(const std::function<void()>& drawing) {
    if (!begin()) {
        // The callback runs even without a target, so its other effects still happen.
        drawing();
        return;
    }
    drawing();
    end();
}

void RenderTexture::clear(std::uint32_t rgb, float alpha) {
    if (!begin()) return;
    Renderer::current()->painter().clearTarget(rgb, alpha);
    end();
}

void RenderTexture::dispose() {
    _texture.reset();
    _source.reset();
}

}  // namespace platform
