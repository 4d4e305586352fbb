/*
 * Turns tracked page views into plain text lines that a test can compare, appending one per
 * trackPage() call to a public list.
 */
#pragma once

#include <string>
#include <vector>

#include "application/framework/AbstractTracking.h"

namespace testsupport {

// "page prop=value" per page view, in order.
class PageLog final : public AbstractTracking {
public:
    void trackPage(const std::string& page, const std::vector<TrackingVariable>& params = {}) override {
        // Without params the line is just the page name.
        std::string line = page;
        for (const TrackingVariable& p : params) line += " " + p.param + "=" + p.valueText();
        views.push_back(line);
    }
    std::vector<std::string> views;
};

}  // namespace testsupport
