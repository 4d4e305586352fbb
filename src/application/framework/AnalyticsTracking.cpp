/*
 * Sends the game's page views and interactions through one analytics client and keeps a short text
 * log of the views. The constructor runs config(), which makes the client and sends the opening
 * view, so the later calls use _client without a null check. Both tracking methods set variables
 * on that same client before they send.
 */
#include "application/framework/AnalyticsTracking.h"

#include <utility>

namespace {
// Variables a page view may carry; each view deletes them all first so none leaks into the next.
constexpr const char* ALL_PROPS[] = {AbstractTracking::TRACK_GAME, AbstractTracking::LEVEL, AbstractTracking::PLAYERS,
                                     AbstractTracking::GARDEROBEN, AbstractTracking::HUSBILEN};
}  // namespace

AnalyticsTracking::AnalyticsTracking(std::string server, std::string userAgent)
    : _server(std::move(server)), _userAgent(std::move(userAgent)) {
    // The base constructor's virtual call cannot reach this class, so the configuration runs here.
    config();
}

AnalyticsTracking::~AnalyticsTracking() = default;

void AnalyticsTracking::config() {
    AbstractTracking::config();
    _client = std::make_unique<platform::AnalyticsClient>(_server, _userAgent);
    _client->setPageUrl(PAGE_URL);
    _client->setAccount(ACCOUNT);
    _client->setPageName(P_OPEN);
    _client->setChannel(CHANNEL);
    _client->trackPage();
    // Logged by hand because this first view goes straight to the client and not through
    // trackPage().
    _recentViews.push_back(std::string("page=") + P_OPEN);
}

void AnalyticsTracking::trackPage(const std::string& page, const std::vector<TrackingVariable>& params) {
    _client->setPageName(page);
    for (const char* prop : ALL_PROPS) _client->deleteProp(prop);
    std::string view = "page=" + page;
    for (const TrackingVariable& variable : params) {
        _client->setProp(variable.param, variable.valueText());
        view += " " + variable.param + "=" + variable.valueText();
    }
    _client->trackPage();
    // Dropping the oldest view first keeps the limit: with 256 stored, one goes and the new one
    // makes 256 again.
    if (_recentViews.size() >= MAX_RECENT_VIEWS) _recentViews.erase(_recentViews.begin());
    _recentViews.push_back(std::move(view));
}

// The exchange leaves an empty log behind, so a view is handed out once.
std::vector<std::string> AnalyticsTracking::takeRecentViews() { return std::exchange(_recentViews, {}); }

void AnalyticsTracking::trackPageinteraction(const std::string& param, const std::string& value) {
    _client->setProp(param, value);
    auto name = propNames.find(param);
    // A variable without an entry in propNames is still sent, with an empty link name.
    _client->trackLink(name == propNames.end() ? std::string() : name->second, "o", {param});
}
