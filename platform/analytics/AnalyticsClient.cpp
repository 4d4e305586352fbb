/*
 * Turns page and link tracking calls into GET requests whose query string carries the data, and
 * sends them from one background thread, so callers do not wait on the network. The track methods
 * build the URL on the calling thread and enqueue it; the worker, started by the first queued URL,
 * takes them oldest first and counts each as sent or dropped, with no retry. _mutex guards the
 * queue, the counters and the _stopping and _busy flags. Shutdown is final: nothing is queued
 * after it.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <chrono>
#include <memory>

#include "platform/analytics/CurlLibrary.h"
#include "platform/core/Trace.h"

#ifndef DUVA_ANALYTICS_SERVER
// An empty default makes enqueue trace the query instead of sending it, until setServer gives a
// server.
#define DUVA_ANALYTICS_SERVER ""
#endif

namespace platform {

namespace {

// Encodes byte by byte: a space (0x20) becomes %20, and a two-byte UTF-8 é becomes %C3%A9. The
// bytes are read as unsigned because a negative char would index outside HEX.
std::string urlEncode(const std::string& text) {
    static const char* const HEX = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

void addParam(std::string& query, const std::string& name, const std::string& value) {
    // An empty value leaves out the whole parameter, name included.
    if (value.empty()) return;
    if (!query.empty()) query += '&';
    query += urlEncode(name);
    query += '=';
    query += urlEncode(value);
}

// Claims the whole block as consumed; a smaller count would make curl fail the transfer.
std::size_t discardBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Lets shutdown abandon a request in flight instead of waiting for its timeout.
int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

std::string AnalyticsClient::defaultServer() { return DUVA_ANALYTICS_SERVER; }

AnalyticsClient::AnalyticsClient(std::string server, std::string userAgent)
    : _server(std::move(server)), _userAgent(std::move(userAgent)) {}

AnalyticsClient::~AnalyticsClient() { shutdown(); }

void AnalyticsClient::setServer(std::string url) { _server = std::move(url); }

void AnalyticsClient::setProp(const std::string& name, std::string value) { _props[name] = std::move(value); }

void AnalyticsClient::deleteProp(const std::string& name) { _props.erase(name); }

// A name in both extra and props goes out twice, the extra one first.
std::string AnalyticsClient::query(const std::map<std::string, std::string>& props,
                                   const std::vector<std::pair<std::string, std::string>>& extra) const {
    std::string q;
    addParam(q, "page", _pageName);
    addParam(q, "account", _account);
    addParam(q, "channel", _channel);
    addParam(q, "pageUrl", _pageUrl);
    for (const auto& [name, value] : extra) addParam(q, name, value);
    for (const auto& [name, value] : props) addParam(q, name, value);
    return q;
}

std::string AnalyticsClient::pageQuery() const { return query(_props, {}); }

void AnalyticsClient::trackPage() { enqueue(pageQuery()); }

// The name and props stay set, so later page views carry them too until they are changed or
// deleted.
void AnalyticsClient::trackPage(const std::string& pageName,
                                const std::vector<std::pair<std::string, std::string>>& props) {
    _pageName = pageName;
    for (const auto& [name, value] : props) _props[name] = value;
    trackPage();
}

// Names with no prop set are skipped, and a name listed twice goes out once.
void AnalyticsClient::trackLink(const std::string& linkName, const std::string& linkType,
                                const std::vector<std::string>& include) {
    std::map<std::string, std::string> chosen;
    for (const std::string& name : include)
        if (auto it = _props.find(name); it != _props.end()) chosen.insert(*it);
    enqueue(query(chosen, {{"linkType", linkType}, {"linkName", linkName}}));
}

void AnalyticsClient::enqueue(const std::string& q) {
    if (_server.empty()) {
        traceValues("Analytics (not sent):", q);
        return;
    }
    std::string url = _server + (_server.find('?') == std::string::npos ? '?' : '&') + q;
    std::lock_guard lock(_mutex);
    if (_stopping) return;
    // When the queue is full the new view is dropped and the older ones are kept. A request in
    // flight has already left the queue and does not count toward the limit.
    if (_queue.size() >= QUEUE_LIMIT) {
        ++_dropped;
        return;
    }
    _queue.push_back(std::move(url));
    if (!_worker.joinable()) _worker = std::thread([this] { run(); });
    _wake.notify_one();
}

void AnalyticsClient::run() {
    const CurlLibrary* lib = CurlLibrary::get();
    auto cleanup = [lib](CURL* handle) { lib->easyCleanup(handle); };
    // Without a curl handle the loop still runs, so queued views are counted as dropped and
    // waitIdle can finish.
    std::unique_ptr<CURL, decltype(cleanup)> curl(lib ? lib->easyInit() : nullptr, cleanup);
    for (;;) {
        std::string url;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_stopping) return;
            url = std::move(_queue.front());
            _queue.pop_front();
            // Set under the same lock as the pop; otherwise waitIdle could see an empty queue and
            // report idle with this request still unsent.
            _busy = true;
        }
        bool ok = false;
        if (curl) {
            // Clears the previous request's options but keeps live connections for reuse.
            lib->easyReset(curl.get());
            lib->easySetopt(curl.get(), CURLOPT_URL, url.c_str());
            lib->easySetopt(curl.get(), CURLOPT_HTTPGET, 1L);
            lib->easySetopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
            lib->easySetopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
            lib->easySetopt(curl.get(), CURLOPT_TIMEOUT_MS, TOTAL_TIMEOUT_MS);
            // Signals cannot be used for timeouts off the main thread.
            lib->easySetopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
            lib->easySetopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
            lib->easySetopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
            if (!_userAgent.empty()) lib->easySetopt(curl.get(), CURLOPT_USERAGENT, _userAgent.c_str());
            lib->easySetopt(curl.get(), CURLOPT_WRITEFUNCTION, discardBody);
            // curl calls the transfer callback only while progress reporting is on.
            lib->easySetopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
            lib->easySetopt(curl.get(), CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
            lib->easySetopt(curl.get(), CURLOPT_XFERINFODATA, &_abort);
            CURLcode result = lib->easyPerform(curl.get());
            ok = result == CURLE_OK;
            if (!ok && !_abort.load()) traceValues("Analytics: view dropped:", lib->easyStrerror(result));
        }
        std::lock_guard lock(_mutex);
        _busy = false;
        if (ok)
            ++_sent;
        else
            ++_dropped;
        if (_queue.empty()) _idle.notify_all();
    }
}

void AnalyticsClient::shutdown() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _abort.store(true);
        // Counts only the waiting views; the worker itself counts the one in flight.
        _dropped += _queue.size();
        _queue.clear();
        _wake.notify_all();
    }
    // Joined outside the lock, because the worker needs _mutex to record its last request before
    // it can see _stopping and return.
    if (_worker.joinable()) _worker.join();
    _idle.notify_all();
}

std::size_t AnalyticsClient::droppedCount() const {
    std::lock_guard lock(_mutex);
    return _dropped;
}

std::size_t AnalyticsClient::sentCount() const {
    std::lock_guard lock(_mutex);
    return _sent;
}

// True once nothing is queued or in flight, and also after shutdown; false if the timeout passes
// first.
bool AnalyticsClient::waitIdle(long timeoutMs) {
    std::unique_lock lock(_mutex);
    return _idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return _stopping || (_queue.empty() && !_busy); });
}

}  // namespace platform
