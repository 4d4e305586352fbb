/*
 * Checks what LP_NUM_THREADS holds after leaveCoreToGame is called with chosen core counts, and
 * after a headless Host is constructed. The environment belongs to the whole process, so each case
 * first sets its own starting value through EnvGuard and then reads the result back.
 */
#include "platform/host/RasteriserThreads.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "platform/host/Host.h"

#include "tests/support/EnvGuard.h"

namespace {

using testsupport::EnvGuard;

std::string threadsSetting() {
    const char* value = std::getenv("LP_NUM_THREADS");
    // A std::string cannot be built from null, and the marker keeps a missing variable apart from
    // one set to an empty string.
    return value ? value : "(unset)";
}

TEST(RasteriserThreads, OneLessThanTheCoresUnlessTheUserSetThem) {
    struct Case {
        const char* user;
        unsigned cores;
        const char* expected;
    };
    // With 8 cores the value is 7, and a single core gives 0. A count of 0 means unknown and
    // leaves the variable unset. A user's value stays, even an empty one.
    const Case cases[] = {
        {nullptr, 8, "7"}, {nullptr, 1, "0"}, {nullptr, 0, "(unset)"}, {"3", 8, "3"}, {"", 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("user ") + (c.user ? c.user : "(unset)") + ", cores " + std::to_string(c.cores));
        EnvGuard user("LP_NUM_THREADS", c.user);
        platform::leaveCoreToGame(c.cores);
        EXPECT_EQ(threadsSetting(), c.expected);
    }
}

TEST(RasteriserThreads, TheHostSetsThemAtStartUp) {
    platform::HostConfig config;
    config.headless = true;
    config.width = 64;
    config.height = 48;
    {
        EnvGuard user("LP_NUM_THREADS", "1");
        platform::Host host(config);
        EXPECT_EQ(threadsSetting(), "1");
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // Zero would make the unsigned cores - 1 below wrap round to a huge number.
    if (cores == 0) GTEST_SKIP() << "the core count is unknown here";
    EnvGuard unset("LP_NUM_THREADS", nullptr);
    platform::Host host(config);
    EXPECT_EQ(threadsSetting(), std::to_string(cores - 1));
}

}  // namespace
