/*
 * Checks the page views a tracker reports through the trace. The fixture swaps in a sink that
 * keeps the query part of matching lines, and the tests then look up parameters in those queries
 * by position. The old sink goes back after each test.
 */
#include "application/framework/AnalyticsTracking.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/core/Trace.h"

namespace {

// Views of a tracker without a server, as traced: one line each.
class AnalyticsTrackingTest : public testing::Test {
protected:
    void SetUp() override {
        previous = platform::setTraceSink([this](std::string_view line) {
            // rfind at position 0 tests just the start of the line. The prefix has 22 characters,
            // so substr(22) leaves the bare query.
            if (line.rfind("Analytics (not sent): ", 0) == 0) views.emplace_back(line.substr(22));
        });
    }
    // The sink's lambda holds this fixture's pointer, so it must be replaced before the fixture
    // dies.
    void TearDown() override { platform::setTraceSink(previous); }
    static bool has(const std::string& query, const std::string& param) {
        // The added "&" at both ends make first and last parameters match like the others, and
        // force whole matches: "prop22=1" is not found in "prop22=10".
        return ("&" + query + "&").find("&" + param + "&") != std::string::npos;
    }

    platform::TraceSink previous;
    std::vector<std::string> views;
};

TEST_F(AnalyticsTrackingTest, CreationSendsOneOpenViewWithTheAccountAndChannel) {
    AnalyticsTracking tracking("");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(has(views[0], "page=open-application"));
    EXPECT_TRUE(has(views[0], "account=zedudurivirevirude"));
    EXPECT_TRUE(has(views[0], "channel=duvazuzizu2015"));
}

TEST_F(AnalyticsTrackingTest, EveryViewCarriesOnlyItsOwnVariables) {
    AnalyticsTracking tracking("");
    tracking.trackPage(AbstractTracking::P_GAME,
                       {{AbstractTracking::LEVEL, 1}, {AbstractTracking::TRACK_GAME, std::string("startgame")}});
    tracking.trackPage(AbstractTracking::P_CALENDER);
    tracking.trackPage(AbstractTracking::P_START, {{AbstractTracking::PLAYERS, 3}});
    // One view from the constructor at index 0, then three from trackPage.
    ASSERT_EQ(views.size(), 4u);
    EXPECT_TRUE(has(views[1], "page=game"));
    EXPECT_TRUE(has(views[1], "prop22=1"));
    EXPECT_TRUE(has(views[1], "prop21=startgame"));
    EXPECT_TRUE(has(views[2], "page=calender"));
    EXPECT_EQ(views[2].find("prop"), std::string::npos) << views[2];
    EXPECT_TRUE(has(views[3], "prop39=3"));
    // "prop2" is the start of both prop21 and prop22, so one search rules out leftovers from the
    // game view while prop39 may stay.
    EXPECT_EQ(views[3].find("prop2"), std::string::npos) << views[3];
    EXPECT_TRUE(has(views[3], "account=zedudurivirevirude"));
}

}  // namespace
