#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsClient.h"

#include "application/framework/AbstractTracking.h"

// Page views to the analytics service through the platform's client. Sending happens off the frame; nothing in
// the game waits for a view or learns of its fate. Start-up makes the one instance and the game reaches it as
// GameConstants::tracking.
class AnalyticsTracking final : public AbstractTracking {
public:
    static constexpr const char* ACCOUNT = "zedudurivirevirude";
    static constexpr const char* CHANNEL = "duvazuzizu2015";
    static constexpr const char* PAGE_URL = "app://duvazuzizu2015/";

    // Configures the client and sends "open-application" at once. An empty server traces views instead.
    explicit AnalyticsTracking(std::string server = platform::AnalyticsClient::defaultServer(),
                               std::string userAgent = {});
    ~AnalyticsTracking() override;

    void trackPage(const std::string& page, const std::vector<TrackingVariable>& params = {}) override;
    // The views since the last call, "page=NAME propN=V ...", oldest first; at most MAX_RECENT_VIEWS are kept.
    std::vector<std::string> takeRecentViews();
    static constexpr std::size_t MAX_RECENT_VIEWS = 256;

    const platform::AnalyticsClient& client() const { return *_client; }
    // Waits up to timeoutMs for the views already sent to leave; true when none is left.
    bool waitIdle(long timeoutMs) { return _client->waitIdle(timeoutMs); }

protected:
    void config() override;
    void trackPageinteraction(const std::string& param, const std::string& value) override;

private:
    std::string _server;
    std::string _userAgent;
    std::vector<std::string> _recentViews;
    std::unique_ptr<platform::AnalyticsClient> _client;
};
