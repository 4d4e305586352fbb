#pragma once

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class Bitmap;

// Where a picture lands on the screen, in screen pixels.
struct NativeImagePlacement final {
    float scale = 1.0f;
    float x = 0.0f, y = 0.0f;           // may be negative: the picture is cropped evenly
    float width = 0.0f, height = 0.0f;  // shown size
};

// The native top layer: one picture drawn over everything the stage draws, in screen pixels, until removed.
// Used for the start-up picture, which hides the stage while the game's first assets load.
class NativeImageLayer final {
public:
    NativeImageLayer() = default;
    ~NativeImageLayer();
    NativeImageLayer(const NativeImageLayer&) = delete;
    NativeImageLayer& operator=(const NativeImageLayer&) = delete;

    // Centred; scaled up, keeping its proportions, until it covers the screen when it is narrower or lower
    // than the screen; never scaled down.
    static NativeImagePlacement cover(int imageWidth, int imageHeight, int screenWidth, int screenHeight);

    // Uploads the picture, replacing any shown one; false when it cannot (no renderer, empty picture).
    bool show(SDL_Renderer* renderer, const Bitmap& bitmap);
    void remove();
    bool isShown() const { return _texture != nullptr; }
    void draw(SDL_Renderer* renderer, int screenWidth, int screenHeight) const;

private:
    SDL_Texture* _texture = nullptr;
    int _width = 0;
    int _height = 0;
};

}  // namespace platform
