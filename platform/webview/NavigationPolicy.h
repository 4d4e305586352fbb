#pragma once

#include <string>
#include <string_view>

namespace platform {

// An address a page asks its view to go to.
struct Navigation final {
    std::string url;
    // Someone tapped a link or sent a form; false for scripts, redirects and frames that go on their own.
    bool userGesture = true;
    // The page wants the address in a new window (a link's target, a script's window.open).
    bool newWindow = false;
};

enum class NavigationVerdict {
    Keep,     // shown in the view itself, a new window's address too: the view never opens windows
    HandOut,  // given to the desktop's browser, never shown in the view
    Refuse    // neither
};

// Which addresses stay in a view that was given the address home. The view keeps to home's site: its origin (an
// http site's https twin too), or for a file:// page the folder it lies in and the folders below. Web and mail
// addresses elsewhere go to the desktop's browser, but only when someone asked for them; anything else
// (javascript:, data:, other files, other schemes) is refused.
NavigationVerdict decideNavigation(std::string_view home, const Navigation& navigation);

// "kept", "handed" or "refused".
std::string_view verdictName(NavigationVerdict verdict);

}  // namespace platform
