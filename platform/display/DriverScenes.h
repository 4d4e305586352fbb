#pragma once

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// The software rasteriser keeps each scene it has drawn, with its commands and its hold on every texture it
// sampled, until it takes that scene again, and it takes the first idle one. Scenes beyond those that ordinary
// frames use (a frame that samples many textures is split into several) so keep deleted textures for good.
// recycle() hands every scene a trivial job: while one slow scene keeps the rasteriser busy, each of a run of tiny
// ones finds the scenes before it queued and takes the next.
class DriverScenes final {
public:
    // More than a frame and the one before it use; few enough that the driver (64 at most) never waits for the slow
    // one to make room.
    static constexpr int TINY_SCENES = 16;

    explicit DriverScenes(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~DriverScenes();
    DriverScenes(const DriverScenes&) = delete;
    DriverScenes& operator=(const DriverScenes&) = delete;

    // After textures were released (a purge); leaves the render target as it was.
    void recycle();

private:
    bool makeTargets();

    SDL_Renderer* _renderer;
    SDL_Texture* _slow = nullptr;
    SDL_Texture* _tiny[2] = {nullptr, nullptr};
};

}  // namespace platform
