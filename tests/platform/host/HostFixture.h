#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"

namespace hosttest {

// A headless host of 64 x 48 pixels over a 64 x 48 stage: one unit is one pixel.
class HostTest : public testing::Test {
protected:
    void SetUp() override {
        platform::HostConfig config;
        config.headless = true;
        config.width = 64;
        config.height = 48;
        host = std::make_unique<platform::Host>(config);
        host->setStageSize(64, 48);
    }
    void TearDown() override { host.reset(); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) host->advanceFrame(1.0 / 60.0);
    }

    std::unique_ptr<platform::Host> host;
};

// A screen whose calls are recorded by the test.
class RecordingScreen final : public platform::HostedScreen {
public:
    std::shared_ptr<platform::Sprite> root = std::make_shared<platform::Sprite>();
    std::function<void()> onInitialize;
    std::function<void(double)> onUpdate;
    int initializeCalls = 0;

    platform::DisplayObjectPtr displayObject() override { return root; }
    void initialize() override {
        ++initializeCalls;
        if (onInitialize) onInitialize();
    }
    void update(double dt) override {
        if (onUpdate) onUpdate(dt);
    }
};

}  // namespace hosttest
