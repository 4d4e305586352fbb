#include "platform/core/Application.h"

#include <gtest/gtest.h>

#include "tests/support/EnvGuard.h"

namespace {

using testsupport::EnvGuard;

TEST(Application, UserDataHomeFollowsXdgElseHome) {
    EnvGuard home("HOME", "/home/anna");
    {
        EnvGuard xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(platform::userDataHome(), "/srv/data");
    }
    // A relative setting is ignored, as the XDG rules say.
    EnvGuard relative("XDG_DATA_HOME", "data");
    EXPECT_EQ(platform::userDataHome(), "/home/anna/.local/share");
}

}  // namespace
