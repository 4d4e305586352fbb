#include "platform/analytics/AnalyticsClient.h"

#include "platform/core/Trace.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using platform::AnalyticsClient;
using Clock = std::chrono::steady_clock;

namespace {

// An HTTP server on 127.0.0.1 that records request targets; a silent one accepts and never answers.
class TinyServer {
public:
    explicit TinyServer(bool answer) : _answer(answer) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        ::listen(_listen, 128);
        _thread = std::thread([this] { serve(); });
    }
    ~TinyServer() {
        _stop = true;
        _thread.join();
        for (int fd : _open) ::close(fd);
        ::close(_listen);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/collect"; }
    std::vector<std::string> targets() {
        std::lock_guard lock(_mutex);
        return _targets;
    }

private:
    void serve() {
        while (!_stop) {
            pollfd p{_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            if (!_answer) {
                _open.push_back(fd);
                continue;
            }
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            // "GET <target> HTTP/1.1"
            std::size_t a = request.find(' '), b = request.find(' ', a + 1);
            if (a != std::string::npos && b != std::string::npos) {
                std::lock_guard lock(_mutex);
                _targets.push_back(request.substr(a + 1, b - a - 1));
            }
            const char reply[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(fd, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::close(fd);
        }
    }

    bool _answer;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    std::mutex _mutex;
    std::vector<std::string> _targets;
    std::vector<int> _open;
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

TEST(AnalyticsClient, ServerReceivesThePagesInOrderWithEncodedQueries) {
    TinyServer server(true);
    AnalyticsClient client(server.url());
    client.setAccount("zedudurivirevirude");
    client.setChannel("duvazuzizu2015");
    client.setPageName("open-application");
    client.trackPage();
    client.trackPage("game", {{"prop22", "1"}, {"prop21", "startgame"}});
    client.deleteProp("prop21");
    client.deleteProp("prop22");
    client.setPageUrl("app://desktop/?a=b");
    client.trackPage("start page", {{"prop39", "3 & å"}});
    client.trackLink("TrackGame", "o", {"prop39", "prop99"});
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
        auto client = std::make_unique<AnalyticsClient>(url);
        auto previous = platform::setTraceSink([](std::string_view) {});
        double worst = 0.0;
        const int views = 200;
        for (int i = 0; i < views; ++i) {
            auto start = Clock::now();
            client->trackPage("page" + std::to_string(i), {{"prop21", "x"}});
            worst = std::max(worst, millisecondsSince(start));
        }
        // Sending in the caller would take seconds here; the bound leaves room for a busy machine.
        EXPECT_LT(worst, 20.0) << url;
        auto start = Clock::now();
        client.reset();
        // Shutdown abandons the request in flight rather than waiting out its 5 s timeout.
        EXPECT_LT(millisecondsSince(start), 1500.0) << url;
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
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("page=calender&channel=duvazuzizu2015"), std::string::npos) << lines[0];
    EXPECT_EQ(offline.sentCount(), 0u);
    EXPECT_TRUE(server.targets().empty());
}
