#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// Page views for the collection server, sent as HTTP(S) GET requests by one worker thread. Calls never block
// the frame: a full queue or an unreachable server only drops views. Holds the settings and the current "prop"
// variables the way a page-tracking client does: set them, then send.
class AnalyticsClient final {
public:
    static constexpr std::size_t QUEUE_LIMIT = 64;
    static constexpr long CONNECT_TIMEOUT_MS = 2000;
    static constexpr long TOTAL_TIMEOUT_MS = 5000;

    // The server the build was configured with; empty when page views are only traced.
    static std::string defaultServer();

    // An empty server URL means every view is traced and none is sent. An empty user agent sends none.
    explicit AnalyticsClient(std::string server = defaultServer(), std::string userAgent = {});
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;
    ~AnalyticsClient();

    void setServer(std::string url);
    const std::string& server() const { return _server; }
    void setAccount(std::string account) { _account = std::move(account); }
    void setChannel(std::string channel) { _channel = std::move(channel); }
    void setPageUrl(std::string url) { _pageUrl = std::move(url); }
    void setPageName(std::string page) { _pageName = std::move(page); }
    const std::string& pageName() const { return _pageName; }

    // Variables such as "prop21"; they are sent with every view until deleted.
    void setProp(const std::string& name, std::string value);
    void deleteProp(const std::string& name);
    void deleteAllProps() { _props.clear(); }
    const std::map<std::string, std::string>& props() const { return _props; }

    // A page view with the current settings and variables.
    void trackPage();
    // Sets the page name and the variables given, in order, then sends a view.
    void trackPage(const std::string& pageName, const std::vector<std::pair<std::string, std::string>>& props);
    // A custom link event, carrying only the variables named in `include`.
    void trackLink(const std::string& linkName, const std::string& linkType, const std::vector<std::string>& include);

    // The query every view would carry now, without the server (also what is traced when nothing is sent).
    std::string pageQuery() const;

    // Stops the worker: queued views are dropped and one in flight is abandoned. Called by the destructor.
    void shutdown();
    // Views dropped because the queue was full or sending failed.
    std::size_t droppedCount() const;
    // Views sent and answered by the server with any HTTP status.
    std::size_t sentCount() const;
    // Waits until the queue is empty and nothing is in flight, for at most timeoutMs; true when idle.
    bool waitIdle(long timeoutMs);

private:
    std::string query(const std::map<std::string, std::string>& props,
                      const std::vector<std::pair<std::string, std::string>>& extra) const;
    void enqueue(const std::string& query);
    void run();

    std::string _server;
    const std::string _userAgent;  // read by the worker, so never changed
    std::string _account;
    std::string _channel;
    std::string _pageUrl;
    std::string _pageName;
    std::map<std::string, std::string> _props;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::string> _queue;  // full URLs
    bool _stopping = false;
    std::atomic<bool> _abort{false};  // read by libcurl's progress callback
    bool _busy = false;
    std::size_t _dropped = 0;
    std::size_t _sent = 0;
    std::thread _worker;
};

}  // namespace platform
