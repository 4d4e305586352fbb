/*
 * Decides where an address that a page asks for may go. decideNavigation splits both the address
 * and the view's home into parts, tests whether the two belong to one site, and then keeps, hands
 * out or refuses. Web addresses are compared by scheme, host and port, local files as decoded and
 * normalised paths. An address that fails to parse ends in a refusal, and no state is kept between
 * calls.
 */
#include "platform/webview/NavigationPolicy.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace platform {

namespace {

// The parts of an address the decision rests on. Under https, //Me@Host:8443/a?b gives host
// "host", port 8443 and path "/a".
struct Address final {
    std::string scheme;  // lower case
    bool hasAuthority = false;
    std::string host;  // lower case, without user or port
    int port = -1;     // the scheme's default when not given; -1 for schemes without one
    std::string path;  // as written, without query or fragment
};

std::string lower(std::string_view text) {
    std::string out(text);
    // The unsigned char matters: std::tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

int defaultPort(const std::string& scheme) {
    if (scheme == "http") return 80;
    if (scheme == "https") return 443;
    return -1;
}

// At most five digits keep the int from overflowing: 99999 still fits and then fails the 65535
// limit.
std::optional<int> parsePort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port > 65535) return std::nullopt;
    return port;
}

std::optional<Address> parse(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return std::nullopt;
    for (char c : url.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    Address address;
    address.scheme = lower(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    // Query and fragment are cut before the authority is read, so a slash, colon or @ inside them
    // cannot be taken for part of the host.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.substr(0, 2) == "//") {
        address.hasAuthority = true;
        rest.remove_prefix(2);
        const std::size_t end = rest.find('/');
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // User and password end at the last @; what follows is host and port.
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        // A bracketed IPv6 host has colons of its own.
        const std::size_t bracket = authority.rfind(']');
        // [::1]:8080 has its last colon behind the bracket and yields port 8080, while [::1] alone
        // keeps the scheme's default.
        const std::size_t portColon = authority.rfind(':');
        address.port = defaultPort(address.scheme);
        if (portColon != std::string_view::npos && (bracket == std::string_view::npos || portColon > bracket)) {
            const std::string_view digits = authority.substr(portColon + 1);
            authority = authority.substr(0, portColon);
            // A colon without digits keeps the default port; digits that make no valid port fail
            // the whole address.
            if (!digits.empty()) {
                const std::optional<int> port = parsePort(digits);
                if (!port) return std::nullopt;
                address.port = *port;
            }
        }
        address.host = lower(authority);
    }
    address.path = std::string(rest);
    return address;
}

// Turns %41 into A. A % without two hex digits behind it, or an encoded zero byte, fails the whole
// text instead of passing through.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        const char c = static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        if (c == '\0') return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

// The absolute, normalised path of a local file address; nothing for a file on another machine.
std::optional<std::filesystem::path> localPath(const Address& address) {
    if (address.scheme != "file" || !address.hasAuthority) return std::nullopt;
    if (!address.host.empty() && address.host != "localhost") return std::nullopt;
    // Decoding has to come before normalising: /a/%2e%2e/b becomes /a/../b and then /b. The other
    // way round the dots would stay hidden from the folder test in onSite.
    const std::optional<std::string> decoded = percentDecoded(address.path);
    if (!decoded || decoded->empty() || decoded->front() != '/') return std::nullopt;
    return std::filesystem::path(*decoded).lexically_normal();
}

bool isWeb(const Address& address) { return address.scheme == "http" || address.scheme == "https"; }

bool onSite(const Address& home, const Address& target) {
    if (isWeb(home)) {
        if (!isWeb(target) || target.host.empty() || target.host != home.host) return false;
        // parse has filled in the default ports, so under http an address with :80 equals one
        // without a port.
        if (target.scheme == home.scheme) return target.port == home.port;
        // A site served over http may move itself to https on the standard ports.
        return home.scheme == "http" && home.port == 80 && target.port == 443;
    }
    const std::optional<std::filesystem::path> page = localPath(home);
    const std::optional<std::filesystem::path> file = localPath(target);
    if (!page || !file) return false;
    const std::filesystem::path folder = page->parent_path();
    // Whole path components are compared: for the folder /app/help, /app/help/img/a.png reaches
    // the folder's end and lies inside, while /app/helper/a.png differs at "helper". Passing both
    // ends stops the walk at the shorter path.
    auto [end, unused] = std::mismatch(folder.begin(), folder.end(), file->begin(), file->end());
    (void)unused;
    return end == folder.end();
}

}  // namespace

NavigationVerdict decideNavigation(std::string_view home, const Navigation& navigation) {
    const std::optional<Address> target = parse(navigation.url);
    if (!target) return NavigationVerdict::Refuse;
    // An empty page is harmless in the view, but never worth a window.
    if (target->scheme == "about" && target->path == "blank")
        return navigation.newWindow ? NavigationVerdict::Refuse : NavigationVerdict::Keep;
    const std::optional<Address> site = parse(home);
    // The site test stands before the gesture test, so scripts and redirects can still move within
    // the site.
    if (site && onSite(*site, *target)) return NavigationVerdict::Keep;
    if (!navigation.userGesture) return NavigationVerdict::Refuse;
    if ((isWeb(*target) && !target->host.empty()) || target->scheme == "mailto") return NavigationVerdict::HandOut;
    return NavigationVerdict::Refuse;
}

std::string_view verdictName(NavigationVerdict verdict) {
    switch (verdict) {
    case NavigationVerdict::Keep: return "kept";
    case NavigationVerdict::HandOut: return "handed";
    // Leaves the switch for the return below, which also serves values outside the enum.
    case NavigationVerdict::Refuse: break;
    }
    return "refused";
}

}  // namespace platform
