#include "platform/webview/NavigationPolicy.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using platform::Navigation;
using platform::NavigationVerdict;

constexpr NavigationVerdict KEEP = NavigationVerdict::Keep;
constexpr NavigationVerdict HAND = NavigationVerdict::HandOut;
constexpr NavigationVerdict REFUSE = NavigationVerdict::Refuse;

constexpr const char* WEB_HOME = "https://parents.example.org/sv/index.html";
constexpr const char* FILE_HOME = "file:///opt/game/share/pages/parents/index.html";

struct Case {
    const char* home;
    const char* url;
    bool userGesture;
    bool newWindow;
    NavigationVerdict expected;
};

TEST(NavigationPolicy, KeepsTheViewOnItsOwnSite) {
    const Case cases[] = {
        // The page's own origin, whatever the path, query or fragment; host and scheme in any case.
        {WEB_HOME, "https://parents.example.org/sv/index.html", false, false, KEEP},
        {WEB_HOME, "https://parents.example.org/other/page?x=1#top", true, false, KEEP},
        {WEB_HOME, "HTTPS://Parents.Example.ORG:443/a", true, false, KEEP},
        {WEB_HOME, "https://user@parents.example.org/a", true, false, KEEP},
        // A script or redirect may move within the site without anyone asking.
        {WEB_HOME, "https://parents.example.org/redirected", false, false, KEEP},
        // Another origin: another host, a sub-domain, another port, a host that merely starts alike.
        {WEB_HOME, "https://www.other.example/", true, false, HAND},
        {WEB_HOME, "https://www.parents.example.org/", true, false, HAND},
        {WEB_HOME, "https://parents.example.org:8443/", true, false, HAND},
        {WEB_HOME, "https://parents.example.org.evil.example/", true, false, HAND},
        {WEB_HOME, "https://parents.example.org@evil.example/", true, false, HAND},
        {WEB_HOME, "http://parents.example.org/", true, false, HAND},
        {WEB_HOME, "mailto:help@parents.example.org", true, false, HAND},
        // Nobody asked: a script, a redirect or a frame going elsewhere opens nothing.
        {WEB_HOME, "https://www.other.example/", false, false, REFUSE},
        {WEB_HOME, "https://www.other.example/", false, true, REFUSE},
        // New windows: the site's own address is shown in the view, another site's is handed out.
        {WEB_HOME, "https://parents.example.org/new", true, true, KEEP},
        {WEB_HOME, "https://www.other.example/", true, true, HAND},
        {WEB_HOME, "about:blank", true, true, REFUSE},
        {WEB_HOME, "about:blank", false, false, KEEP},
        // Never run or shown, never handed out.
        {WEB_HOME, "javascript:alert(1)", true, false, REFUSE},
        {WEB_HOME, "data:text/html,<a href=x>x</a>", true, false, REFUSE},
        {WEB_HOME, "file:///etc/passwd", true, false, REFUSE},
        {WEB_HOME, "steam://run/1", true, false, REFUSE},
        {WEB_HOME, "https://parents.example.org:99999/", true, false, REFUSE},
        {WEB_HOME, "not an address", true, false, REFUSE},
        // An http site may move itself to https on the same host.
        {"http://parents.example.org/", "https://parents.example.org/sv/", false, false, KEEP},
        {"http://parents.example.org:8080/", "https://parents.example.org/sv/", false, false, REFUSE},
        // The installed page and the files beside and below it.
        {FILE_HOME, FILE_HOME, false, false, KEEP},
        {FILE_HOME, "file:///opt/game/share/pages/parents/pictures/a%20b.png", false, false, KEEP},
        {FILE_HOME, "file://localhost/opt/game/share/pages/parents/about.html#x", true, false, KEEP},
        {FILE_HOME, "file:///opt/game/share/pages/parents/about.html", true, true, KEEP},
        // Other files, also when dressed up as the page's folder.
        {FILE_HOME, "file:///opt/game/share/pages/parents/../../store.json", true, false, REFUSE},
        {FILE_HOME, "file:///opt/game/share/pages/parents/%2e%2e/%2e%2e/store.json", true, false, REFUSE},
        {FILE_HOME, "file:///opt/game/share/pages/parentsX/index.html", true, false, REFUSE},
        {FILE_HOME, "file://otherhost/opt/game/share/pages/parents/index.html", true, false, REFUSE},
        {FILE_HOME, "https://www.other.example/", true, false, HAND},
        {FILE_HOME, "https://www.other.example/", false, false, REFUSE},
    };
    for (const Case& c : cases) {
        const Navigation navigation{c.url, c.userGesture, c.newWindow};
        EXPECT_EQ(platform::decideNavigation(c.home, navigation), c.expected)
            << c.home << " -> " << c.url << " gesture=" << c.userGesture << " newWindow=" << c.newWindow;
    }
}

}  // namespace
