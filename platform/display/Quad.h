#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.h"

namespace platform {

// A rectangle of solid colour from (0, 0) to its size. Masks are built from these.
class Quad : public DisplayObject {
public:
    Quad(float width, float height, std::uint32_t color = 0xFFFFFF);

    // 0xRRGGBB.
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb) { _color = rgb & 0xFFFFFF; }
    // Changes the quad's own size; setWidth and setHeight scale it instead.
    void readjustSize(float width, float height);

    Rectangle localBounds() override { return {0.0f, 0.0f, _quadWidth, _quadHeight}; }
    void render(Painter& painter) override;
    bool coversOpaquely(const Matrix& toPixels, const Rectangle& pixels) override;

private:
    float _quadWidth;
    float _quadHeight;
    std::uint32_t _color;
};

}  // namespace platform
