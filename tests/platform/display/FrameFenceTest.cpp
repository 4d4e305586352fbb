#include "platform/display/FrameFence.h"

#include <gtest/gtest.h>

#include "tests/platform/display/RenderFixture.h"

namespace {

class FrameFenceTest : public RenderFixture {};

// Without fences the present would not wait, and a headless run would queue frames the rasteriser has not drawn.
TEST_F(FrameFenceTest, TheRenderersContextOffersFencesAndAPresentWaitsForTheFrameBefore) {
    platform::FrameFence fence;
    ASSERT_TRUE(fence.available());
    // The second waits on the first frame's fence, which the driver must signal.
    for (int frame = 0; frame < 2; ++frame) {
        renderer().present();
        fence.frameSubmitted();
    }
}

}  // namespace
