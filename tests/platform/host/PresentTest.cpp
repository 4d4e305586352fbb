#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"

namespace {

// Resident memory of this process in KB, 0 when it cannot be read.
long residentKb() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    long pages = 0, resident = 0;
    const bool read = std::fscanf(file, "%ld %ld", &pages, &resident) == 2;
    std::fclose(file);
    return read ? resident * 4 : 0;
}

// A hidden window's swap flushes nothing: unless each present hands its frame to the GPU, the driver queues
// every frame's commands and vertex buffers, about 50 KB a frame for this stage.
TEST(Present, FramesDoNotPileUpInTheDriver) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's quarantine keeps freed memory resident";
#endif
    platform::HostConfig config;
    config.headless = true;
    config.width = 320;
    config.height = 240;
    platform::Host host(config);
    host.setStageSize(640, 480);
    for (int i = 0; i < 50; ++i) {
        auto quad = std::make_shared<platform::Quad>(300.0f, 200.0f, 0x336699);
        quad->setPosition(static_cast<float>(i * 6), static_cast<float>(i * 5));
        quad->setAlpha(0.5f);
        host.stage().addChild(quad);
    }
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) host.advanceFrame(1.0 / 60.0);
    };
    frames(100);
    const long warm = residentKb();
    frames(1000);
    const long grown = residentKb() - warm;
    ASSERT_GT(warm, 0);
    EXPECT_LT(grown, 8 * 1024) << "KB gained over 1000 frames";
}

}  // namespace
