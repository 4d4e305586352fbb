#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

class DisplayObjectContainer;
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

    // Layers, siblings drawn after this picture, whose own pictures may hide it: where one of them is opaque over
    // this picture's cells, those cells are not drawn, as the cover's pixels replace them whole.
    void setHiddenUnder(std::vector<std::weak_ptr<DisplayObjectContainer>> layers) { _hiddenUnder = std::move(layers); }
    struct Cover {
        const Image* image;
        Matrix toThis;  // the cover's units to this picture's
    };
    // The pictures of those layers that would be drawn over this one at full alpha in the normal mode, whole
    // pictures known to the cell; reused storage, valid until the next call.
    const std::vector<Cover>& covers();

private:
    static void appendDrawnCells(Painter& painter, const Texture& texture, const DrawnArea& area, const Rectangle& quad,
                                 VertexColor color, const std::vector<Cover>* covers = nullptr);
    // Whether the target pixels `pixels` lie where this picture, drawn under `toPixels`, is opaque to the sample.
    bool opaqueOver(const Matrix& toPixels, const Rectangle& pixels) const;

    std::shared_ptr<Texture> _texture;
    std::uint32_t _color = 0xFFFFFF;
    float _quadWidth = 0.0f;
    float _quadHeight = 0.0f;
    std::vector<std::weak_ptr<DisplayObjectContainer>> _hiddenUnder;
    std::vector<Cover> _covers;
};

}  // namespace platform
