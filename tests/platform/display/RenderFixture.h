#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

#include "platform/display/Renderer.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

struct SDL_Window;

// One hidden offscreen window and its GPU renderer for the whole test binary.
class RenderFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static platform::Renderer& renderer();

    // A texture of one colour (0xRRGGBBAA) at scale 1.
    static std::shared_ptr<platform::Texture> solidTexture(int width, int height, std::uint32_t rgba);
    // A texture of a bitmap at a scale.
    static std::shared_ptr<platform::Texture> textureOf(const platform::Bitmap& bitmap, float scale = 1.0f);
};

// Channels of 0xRRGGBBAA.
struct Rgba {
    int r, g, b, a;
};
Rgba channels(std::uint32_t rgba);
// Every channel within tolerance of the expected one.
::testing::AssertionResult pixelNear(const platform::Bitmap& bitmap, int x, int y, Rgba expected, int tolerance = 2);
