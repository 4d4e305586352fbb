#include "platform/host/InputActions.h"

#include <gtest/gtest.h>

using platform::InputActions;

namespace {

TEST(InputActions, ActiveAboveZeroFromEitherSource) {
    InputActions input;
    EXPECT_FALSE(input.isActive("left"));
    input.setActionValue("left", 0.0f);
    EXPECT_FALSE(input.isActive("left"));
    input.setActionValue("left", 0.5f);
    EXPECT_TRUE(input.isActive("left"));
    EXPECT_FALSE(input.isActive("right"));

    // Letting go of the key must not cancel the on-screen button still held, nor the other way round.
    input.setKeyValue("left", 1.0f);
    input.setKeyValue("left", 0.0f);
    EXPECT_FLOAT_EQ(input.value("left"), 0.5f);
    input.setKeyValue("jump", 1.0f);
    input.setActionValue("jump", 0.0f);
    EXPECT_TRUE(input.isActive("jump"));

    input.releaseKeys();
    EXPECT_FALSE(input.isActive("jump"));
    EXPECT_TRUE(input.isActive("left"));
}

}  // namespace
