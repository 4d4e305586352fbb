/*
 * Checks what the analytics client sends, and that sending never holds up its caller, against
 * small servers on the local machine. A track call only queues a view and returns, so a test that
 * looks at the requests first waits for the client to go idle. One kind of server answers and
 * records its targets, while the silent kind leaves requests hanging. Tests that swap the global
 * trace sink put the previous one back.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Trace.h"

#include "tests/support/LocalHttpServer.h"

using platform::AnalyticsClient;
using Clock = std::chrono::steady_clock;

namespace {

using TinyServer = testsupport::LocalHttpServer;

// Uses the steady clock, so a change of the system time cannot distort the bounds below.
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

TEST(AnalyticsClient, ServerReceivesThePagesInOrderWithEncodedQueries) {
    TinyServer server(true);
    AnalyticsClient client(server.url());
    client.setAccount("zedudurivirevirude");
    client.setChannel("duvazuzizu2015");
    client.setPageName("open-application");
    client.trackPage();
    // Props come out sorted by name, whatever order they are given in: prop21 precedes prop22 in
    // the request.
    client.trackPage("game", {{"prop22", "1"}, {"prop21", "startgame"}});
    // Props given to trackPage stay set for later calls; without these deletions both would turn
    // up in the "start page" request.
    client.deleteProp("prop21");
    client.deleteProp("prop22");
    client.setPageUrl("app://desktop/?a=b");
    client.trackPage("start page", {{"prop39", "3 & å"}});
    // The list picks stored props by name: prop39 still has its value from the page view, and
    // prop99 was never set and is left out. The page name carries over too.
    client.trackLink("TrackGame", "o", {"prop39", "prop99"});
    // Sending goes on in the background, so the targets and counts are complete only after this
    // wait.
    ASSERT_TRUE(client.waitIdle(5000));

    const std::string base = "/collect?";
    const std::string who = "account=zedudurivirevirude&channel=duvazuzizu2015";
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{
                  base + "page=open-application&" + who,
                  base + "page=game&" + who + "&prop21=startgame&prop22=1",
                  base + "page=start%20page&" + who + "&pageUrl=app%3A%2F%2Fdesktop%2F%3Fa%3Db&prop39=3%20%26%20%C3%A5",
                  base + "page=start%20page&" + who +
                      "&pageUrl=app%3A%2F%2Fdesktop%2F%3Fa%3Db&linkType=o&linkName=TrackGame&prop39=3%20%26%20%C3%A5",
              }));
    EXPECT_EQ(client.sentCount(), 4u);
    EXPECT_EQ(client.droppedCount(), 0u);
}

TEST(AnalyticsClient, UnansweringOrDeadServerNeverBlocksTheCaller) {
    // A dead port: bound once, then closed, so connections are refused.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 from the initialisation, so bind takes a free one and getsockname tells
    // which it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(probe);
    std::string dead = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

    TinyServer silent(false);
    for (const std::string& url : {dead, silent.url()}) {
        // Held by pointer so that the destructor can be run and timed on its own below.
        auto client = std::make_unique<AnalyticsClient>(url);
        auto previous = platform::setTraceSink([](std::string_view) {});
        double worst = 0.0;
        const int views = 200;
        for (int i = 0; i < views; ++i) {
            auto start = Clock::now();
            client->trackPage("page" + std::to_string(i), {{"prop21", "x"}});
            // Keeps the slowest single call, since an average over 200 would hide one that
            // blocked.
            worst = std::max(worst, millisecondsSince(start));
        }
        // Sending in the caller would wait out the silent server's 5 s timeout; the bound leaves room for a
        // loaded machine under the sanitizers.
        EXPECT_LT(worst, 500.0) << url;
        auto start = Clock::now();
        client.reset();
        // Shutdown abandons the request in flight rather than waiting out its 5 s timeout.
        EXPECT_LT(millisecondsSince(start), 1500.0) << url;
        // Put back only after the client is gone, so what it traces while shutting down stays out
        // of the normal output.
        platform::setTraceSink(previous);
    }
}

TEST(AnalyticsClient, FullQueueDropsAndEmptyServerOnlyTraces) {
    TinyServer silent(false);
    AnalyticsClient client(silent.url());
    for (int i = 0; i < 100; ++i) client.trackPage("p", {});
    // One view may be in flight; the rest beyond the queue's room are dropped.
    EXPECT_GE(client.droppedCount(), 100u - AnalyticsClient::QUEUE_LIMIT - 1);

    std::vector<std::string> lines;
    auto previous = platform::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
    TinyServer server(true);
    AnalyticsClient offline("");
    offline.setChannel("duvazuzizu2015");
    offline.trackPage("calender", {});
    platform::setTraceSink(previous);
    // Fatal on a mismatch, because the next check reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    // No account was set on this client, and the query leaves it out altogether: the channel
    // follows the page directly.
    EXPECT_NE(lines[0].find("page=calender&channel=duvazuzizu2015"), std::string::npos) << lines[0];
    EXPECT_EQ(offline.sentCount(), 0u);
    EXPECT_TRUE(server.targets().empty());
}
