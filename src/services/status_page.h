#pragma once
// The status page of pux-services: event counts per endpoint and per day as an SVG bar chart, and
// the totals, in plain HTML with no script.
#include <string>

#include "services/analytics_store.h"

namespace services {

std::string StatusPage(const AnalyticsStats& stats);

}  // namespace services
