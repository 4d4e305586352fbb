#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {

// Colour multiplier for Bitmap::draw: each channel is multiplied (0..1).
struct ColorTransform final {
    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
};

// Pixels in memory, 8-bit RGBA, not premultiplied unless premultiply() made them so, row-major, top row first;
// pixel (x, y) is at y*width+x with bytes R, G, B, A in memory order (SDL_PIXELFORMAT_RGBA32).
class Bitmap final {
public:
    Bitmap() = default;
    Bitmap(int width, int height, std::uint32_t fillRgba = 0);
    // Pixels left as the allocator gives them, for a decoder that writes every one: a large picture's memory is
    // then first touched by the threads that decode it, not cleared beforehand on one.
    static std::shared_ptr<Bitmap> unfilled(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width <= 0 || _height <= 0; }
    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(_pixels.data()); }
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(_pixels.data()); }

    // 0xRRGGBBAA.
    std::uint32_t getPixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t rgba);
    void fill(std::uint32_t rgba);

    // Multiplies each colour by its alpha in place, as textures store them; the pixel calls below then no longer
    // apply. Done once: a second call does nothing.
    void premultiply();
    bool premultiplied() const { return _premultiplied; }

    std::shared_ptr<Bitmap> clone() const { return std::make_shared<Bitmap>(*this); }
    // Copies a rectangle of source to destX/destY. With alphaSource, each copied pixel's alpha is multiplied by
    // the alpha of the alphaSource pixel at the same offset from alphaOrigin (0 outside it).
    // Without alphaSource the pixels are replaced, alpha included; with it they are laid source-over, so a
    // masked cut-out lands on what is already there.
    void copyPixels(const Bitmap& source, const Rectangle& sourceRect, Point dest, const Bitmap* alphaSource = nullptr,
                    Point alphaOrigin = {});
    // Draws source over this bitmap through a scale-and-shift matrix, source-over blending, colours multiplied.
    // Smoothing samples bilinearly, otherwise the nearest source pixel is taken.
    void draw(const Bitmap& source, const Matrix& matrix = {}, const ColorTransform& color = {},
              bool smoothing = false);

    bool savePng(const std::filesystem::path& path) const;
    static std::shared_ptr<Bitmap> loadFile(const std::filesystem::path& path);
    static std::shared_ptr<Bitmap> decode(const std::uint8_t* bytes, std::size_t size);

private:
    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
    // Makes no value of an element that is not given one, so unfilled() leaves the memory alone.
    template <typename T>
    struct LeftAlone : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = LeftAlone<U>;
        };
        LeftAlone() = default;
        template <typename U>
        LeftAlone(const LeftAlone<U>&) noexcept {}
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
        template <typename U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
    };

    std::vector<std::uint32_t, LeftAlone<std::uint32_t>> _pixels;
};

}  // namespace platform
