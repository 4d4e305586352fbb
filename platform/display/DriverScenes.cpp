/*
 * Queues one heavy fill and then a run of one-pixel clears on the renderer, and puts back the
 * target, blend mode and draw colour it found. The textures are made at the first recycle and
 * reused until destruction.
 */
#include "platform/display/DriverScenes.h"

#include <SDL2/SDL.h>
#include <initializer_list>

namespace platform {

namespace {

// The slow scene: enough fill (about a screen of it) that the tiny scenes are all queued before it is drawn.
constexpr int SLOW_SIDE = 256;
constexpr int SLOW_LAYERS = 16;

SDL_Texture* target(SDL_Renderer* renderer, int side) {
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, side, side);
}

}  // namespace

// SDL frees a renderer's textures along with it, so this must be destroyed before the renderer.
DriverScenes::~DriverScenes() {
    for (SDL_Texture* texture : {_slow, _tiny[0], _tiny[1]})
        if (texture) SDL_DestroyTexture(texture);
}

// Creates just the targets still missing, so a failed attempt is completed by a later call.
bool DriverScenes::makeTargets() {
    if (!_slow) _slow = target(_renderer, SLOW_SIDE);
    for (SDL_Texture*& tiny : _tiny)
        if (!tiny) tiny = target(_renderer, 1);
    return _slow && _tiny[0] && _tiny[1];
}

void DriverScenes::recycle() {
    if (!_renderer || !makeTargets()) return;
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_BlendMode blend;
    SDL_GetRenderDrawBlendMode(_renderer, &blend);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(_renderer, &r, &g, &b, &a);

    SDL_SetRenderTarget(_renderer, _slow);
    // Blending makes each layer depend on the one below, so all the fills have to be worked out.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 1);
    const SDL_Rect whole{0, 0, SLOW_SIDE, SLOW_SIDE};
    for (int i = 0; i < SLOW_LAYERS; ++i) SDL_RenderFillRect(_renderer, &whole);
    for (int i = 0; i < TINY_SCENES; ++i) {
        // Alternating between two targets makes each clear a separate pass.
        SDL_SetRenderTarget(_renderer, _tiny[i % 2]);
        SDL_RenderClear(_renderer);
    }

    SDL_SetRenderTarget(_renderer, previous);
    SDL_SetRenderDrawBlendMode(_renderer, blend);
    SDL_SetRenderDrawColor(_renderer, r, g, b, a);
    // SDL batches commands; without the flush they would wait for later drawing.
    SDL_RenderFlush(_renderer);
}

}  // namespace platform
