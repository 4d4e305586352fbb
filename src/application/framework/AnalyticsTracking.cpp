#include "application/framework/AnalyticsTracking.h"

#include <utility>

namespace {
// Variables a page view may carry; each view deletes them all first so none leaks into the next.
constexpr const char* ALL_PROPS[] = {AbstractTracking::TRACK_GAME, AbstractTracking::LEVEL, AbstractTracking::PLAYERS,
                                     AbstractTracking::GARDEROBEN, AbstractTracking::HUSBILEN};
} // namespace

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
}

void AnalyticsTracking::trackPage(const std::string& page, const std::vector<TrackingVariable>& params) {
    _client->setPageName(page);
    for (const char* prop : ALL_PROPS) _client->deleteProp(prop);
    for (const TrackingVariable& variable : params) _client->setProp(variable.param, variable.valueText());
    _client->trackPage();
}

void AnalyticsTracking::trackPageinteraction(const std::string& param, const std::string& value) {
    _client->setProp(param, value);
    auto name = propNames.find(param);
    _client->trackLink(name == propNames.end() ? std::string() : name->second, "o", {param});
}
