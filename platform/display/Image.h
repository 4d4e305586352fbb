#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform {

class DrawnArea;
class Texture;
struct VertexColor;

// A textured quad, sized like its texture (its frame when trimmed: the stored pixels sit inside the frame at
// the frame's offset). The tint multiplies the texture's colours.
class Image : public DisplayObject {
public:
    // A null texture draws nothing and has size 0.
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Keeps the current size, as frame clips rely on; readjustSize() takes the new texture's.
    void setTexture(std::shared_ptr<Texture> texture);
    void readjustSize();

    // 0xRRGGBB; 0xFFFFFF is untinted.
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb) { _color = rgb & 0xFFFFFF; }

    Rectangle localBounds() override { return {0.0f, 0.0f, _quadWidth, _quadHeight}; }
    void render(Painter& painter) override;
    // A whole picture that is opaque everywhere, drawn axis-aligned over all of `pixels`.
    bool coversOpaquely(const Matrix& toPixels, const Rectangle& pixels) override;

private:
    static void appendDrawnCells(Painter& painter, const Texture& texture, const DrawnArea& area, const Rectangle& quad,
                                 VertexColor color);

    std::shared_ptr<Texture> _texture;
    std::uint32_t _color = 0xFFFFFF;
    float _quadWidth = 0.0f;
    float _quadHeight = 0.0f;
};

}  // namespace platform
