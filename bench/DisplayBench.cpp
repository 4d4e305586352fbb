// One frame of the display list against the same quads drawn by one raw SDL_RenderGeometry call, headless at
// 1024 x 768 through the GPU renderer; and the walk and batching alone, without the GPU.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

#include "AllocationCount.h"

using namespace platform;

namespace {

// Draws one scene of 1000 images cut from a single atlas in three ways: through the renderer, as a
// prepared vertex array in one SDL call, and through a painter that has no renderer. The scene is
// built on first use and then shared, so the three timings speak of the same images. The two
// drawing cases end each iteration with a read-back from the GPU, which makes their times
// comparable. A failed setup leaves members null, and each case checks the one it depends on
// before it starts.
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int GROUPS = 10;
constexpr int ROWS = 10;
constexpr int PER_ROW = 10;  // 1000 images in all

// The constructor fills the members in order and returns early on failure, so a null renderer
// means that atlas, stage and raw arrays are empty too. Members are destroyed in reverse order,
// which lets the textures held by atlas and stage go before the renderer.
struct Scene {
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Texture> atlas;
    std::vector<SDL_Vertex> rawVertices;
    std::vector<int> rawIndices;

    Scene() {
        // Must come before SDL_Init, which reads it. The last argument 0 keeps a value already in
        // the environment, so another driver can be chosen from outside.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        renderer = Renderer::create(window);
        if (!renderer) return;
        std::fprintf(stderr, "drawing through %s\n", renderer->backend().c_str());

        // A 512 x 512 atlas of 64 cells of 64 x 64, each its own colour with a transparent border.
        Bitmap page(512, 512, 0);
        // Cell 9 is column 1, row 1, and fills pixels 66 to 125 on both axes. The two pixels left
        // clear on each side keep a neighbour's colour away from the edges of a scaled or rotated
        // cell.
        for (int cell = 0; cell < 64; ++cell) {
            // Red sits in the top byte and alpha in the lowest. Even the last cell stays within a
            // byte per channel: cell 63 gives red 253, green 129 and blue 252, so nothing carries
            // into the next channel.
            const std::uint32_t rgba = (0x40u + cell * 3u) << 24 | (0xFFu - cell * 2u) << 16 | (cell * 4u) << 8 | 0xFFu;
            for (int y = 2; y < 62; ++y)
                for (int x = 2; x < 62; ++x) page.setPixel(cell % 8 * 64 + x, cell / 8 * 64 + y, rgba);
        }
        atlas = Texture::fromBitmap(page, 1.0f);

        stage = std::make_shared<Stage>(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
        int n = 0;
        for (int g = 0; g < GROUPS; ++g) {
            auto group = std::make_shared<Sprite>();
            // Five groups to a line, two lines: group 7 lands at 2 * 200 + 20 = 420 across and 1 *
            // 380 + 20 = 400 down.
            group->setPosition(static_cast<float>(g % 5) * 200.0f + 20.0f, static_cast<float>(g / 5) * 380.0f + 20.0f);
            stage->addChild(group);
            for (int r = 0; r < ROWS; ++r) {
                auto row = std::make_shared<Sprite>();
                row->setY(static_cast<float>(r) * 34.0f);
                group->addChild(row);
                for (int i = 0; i < PER_ROW; ++i, ++n) {
                    const int cell = n % 64;
                    auto image = std::make_shared<Image>(Texture::subTexture(
                        atlas, {static_cast<float>(cell % 8 * 64), static_cast<float>(cell / 8 * 64), 64, 64}));
                    // With the pivot in the middle of the 64-unit cell, scale and rotation leave
                    // the centre in place. At half scale an image is 32 wide but the next one
                    // starts 18 further on, so neighbours overlap and drawing order shows.
                    image->setPivot(32, 32);
                    image->setScale(0.5f);
                    image->setPosition(static_cast<float>(i) * 18.0f + 16.0f, 16.0f);
                    if (n % 3 == 0) image->setColor(0xFFC080);
                    if (n % 4 == 0) image->setRotation(0.25f * static_cast<float>(n % 13));
                    row->addChild(image);
                }
            }
        }
        buildRawQuads();
    }

    // The same quads, with the same corners, colours and coordinates, as one prepared vertex array.
    void buildRawQuads() {
        for (const auto& group : stage->children()) {
            for (const auto& row : group->asContainer()->children()) {
                for (const auto& child : row->asContainer()->children()) {
                    // The cast is unchecked. It holds because the constructor puts nothing but
                    // Image objects at the third level; another kind of child there would break
                    // it.
                    auto& image = static_cast<Image&>(*child);
                    const Matrix m = image.getTransformationMatrix(nullptr);
                    const Rectangle& uv = image.texture()->uv();
                    const VertexColor c = Painter::vertexColor(image.color(), 1.0f);
                    const SDL_Color color{c.r, c.g, c.b, c.a};
                    const int base = static_cast<int>(rawVertices.size());
                    // Each corner is x, y, u, v in the image's own unscaled space, in the order
                    // top left, top right, bottom left, bottom right. The matrix is applied here,
                    // once, so the raw loop has no transforms left to do.
                    const float corners[4][4] = {{0, 0, uv.x, uv.y},
                                                 {64, 0, uv.x + uv.width, uv.y},
                                                 {0, 64, uv.x, uv.y + uv.height},
                                                 {64, 64, uv.x + uv.width, uv.y + uv.height}};
                    for (const auto& k : corners) {
                        Point p = m.transform(k[0], k[1]);
                        rawVertices.push_back({{p.x, p.y}, color, {k[2], k[3]}});
                    }
                    // Two triangles share the edge between corners 1 and 2. The second image has
                    // base 4 and gives 4, 5, 6, 5, 7, 6; 1000 images make 4000 vertices and 6000
                    // indices.
                    for (int i : {0, 1, 2, 1, 3, 2}) rawIndices.push_back(base + i);
                }
            }
        }
    }

    // Waits for the GPU, so a frame counts the drawing and not only its queuing.
    void sync() {
        std::uint32_t pixel;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer->sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
};

// A local static is built on the first call, so SDL starts when a benchmark first asks for the
// scene and not while the benchmarks are being registered.
Scene& scene() {
    static Scene s;
    return s;
}

void DisplayListFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.renderer) {
        state.SkipWithError("no GPU renderer");
        return;
    }
    for (auto _ : state) {
        s.renderer->render(*s.stage, true);
        s.sync();
    }
    state.counters["drawCalls"] = s.renderer->drawCallsLastFrame();
}

void RawGeometryFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.renderer) {
        state.SkipWithError("no GPU renderer");
        return;
    }
    SDL_Renderer* r = s.renderer->sdlRenderer();
    SDL_Texture* texture = s.atlas->sdlTexture();
    // Source colours already carry their alpha, so they are added as they are and only the target
    // is scaled by one minus alpha: a source of 0.5 at alpha 0.5 over 1.0 gives 0.5 + 0.5 = 1.0.
    const SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(texture, premultiplied);
        SDL_RenderGeometry(r, texture, s.rawVertices.data(), static_cast<int>(s.rawVertices.size()),
                           s.rawIndices.data(), static_cast<int>(s.rawIndices.size()));
        SDL_RenderPresent(r);
        s.sync();
    }
}

void TraversalAndBatching(benchmark::State& state) {
    Scene& s = scene();
    // Checks the stage, not the renderer, because the stage is what gets walked here. It exists
    // only if the constructor got past creating the renderer.
    if (!s.stage) {
        state.SkipWithError("no scene");
        return;
    }
    Painter painter(nullptr);
    long allocations = 0;
    for (auto _ : state) {
        const long before = allocationCount();
        painter.resetFrameStats();
        // Starts each pass from the same state, so nothing left over from the previous iteration
        // changes the batching.
        painter.state() = {Matrix::identity(), 1.0f, BlendMode::Normal};
        painter.renderObject(*s.stage, s.stage->localMatrix(), 1.0f);
        painter.finish();
        // Assigned, not summed: the counter reports the last pass alone, so buffers that grow
        // during early passes do not show up in it.
        allocations = allocationCount() - before;
        benchmark::ClobberMemory();
    }
    state.counters["batches"] = painter.drawCallsThisFrame();
    state.counters["allocsPerFrame"] = static_cast<double>(allocations);
}

}  // namespace

// The drawing cases are measured in real time because waiting for the GPU uses hardly any CPU time
// on this thread. The traversal case does not wait, so it keeps the default CPU time.
BENCHMARK(DisplayListFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawGeometryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TraversalAndBatching)->Unit(benchmark::kMicrosecond);
