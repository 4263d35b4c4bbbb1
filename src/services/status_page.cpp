/*
 * Builds the whole status page as one HTML string from an AnalyticsStats value. StatusPage first
 * collects the endpoints and regroups the rows by day, then sizes and draws the chart, and finally
 * joins totals, chart, legend and table. An endpoint's index in the collected list sets both its
 * bar position and its colour, so the legend matches the bars. Day and endpoint texts pass through
 * Escape before they enter the markup.
 */
#include "services/status_page.h"

#include <algorithm>
#include <map>
#include <set>

namespace services {
namespace {

// Works character by character on the input, so the ampersands it writes itself are not escaped
// again. Single quotes pass unchanged: use the result as element text or inside double-quoted
// attributes.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One colour per endpoint, in the order they first appear.
constexpr const char* kColours[] = {"#4e9a06", "#3465a4", "#f57900", "#75507b", "#c4a000", "#cc0000"};

constexpr int kChartHeight = 200;  // pixels of the tallest bar
constexpr int kBarWidth = 18;
constexpr int kGroupGap = 14;  // between days
constexpr int kMargin = 40;    // room for the axis labels

}  // namespace

std::string StatusPage(const AnalyticsStats& stats) {
  std::vector<std::string> endpoints;
  std::map<std::string, std::map<std::string, int64_t>> byDay;  // day → endpoint → count
  // Starts at 1 so that the bar height division below is defined with no rows or only zero counts.
  int64_t top = 1;
  for (const EventCount& c : stats.perEndpointAndDay) {
    if (std::find(endpoints.begin(), endpoints.end(), c.endpoint) == endpoints.end())
      endpoints.push_back(c.endpoint);
    // Assigns rather than adds: the chart expects one row per day and endpoint.
    byDay[c.day][c.endpoint] = c.count;
    top = std::max(top, c.count);
  }
  // With three endpoints a group is 3 * 18 + 14 = 68 pixels wide, and two days give a chart of 80
  // + 136 = 216. With no data, one empty group is still reserved.
  const int groupWidth = static_cast<int>(std::max<size_t>(endpoints.size(), 1)) * kBarWidth + kGroupGap;
  const int width = kMargin * 2 + static_cast<int>(std::max<size_t>(byDay.size(), 1)) * groupWidth;
  const int height = kChartHeight + kMargin * 2;

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"chart\" width=\"" +
                    std::to_string(width) + "\" height=\"" + std::to_string(height) +
                    "\" role=\"img\" aria-label=\"events per day\">";
  svg += "<line x1=\"" + std::to_string(kMargin) + "\" y1=\"" + std::to_string(kMargin + kChartHeight) +
         "\" x2=\"" + std::to_string(width - kMargin) + "\" y2=\"" + std::to_string(kMargin + kChartHeight) +
         "\" stroke=\"#555\"/>";
  svg += "<text x=\"4\" y=\"" + std::to_string(kMargin) + "\" font-size=\"11\">" + std::to_string(top) +
         "</text>";
  int x = kMargin + kGroupGap / 2;
  // The map yields the days in text order, whatever the order of the rows.
  for (const auto& [day, counts] : byDay) {
    for (size_t i = 0; i < endpoints.size(); ++i) {
      auto it = counts.find(endpoints[i]);
      // An endpoint without events that day still takes its slot, so the others keep their places.
      int64_t n = it == counts.end() ? 0 : it->second;
      // Multiplies before dividing to keep precision: 3 of a top 8 gives 600 / 8 = 75 pixels. The
      // result rounds down, so a small count can have no height.
      int h = static_cast<int>(n * kChartHeight / top);
      int bx = x + static_cast<int>(i) * kBarWidth;
      // SVG y grows downwards, so a 75 pixel bar starts at 40 + 200 - 75 = 165. The width leaves 2
      // pixels between bars, and a seventh endpoint reuses the first colour.
      svg += "<rect class=\"bar\" x=\"" + std::to_string(bx) + "\" y=\"" +
             std::to_string(kMargin + kChartHeight - h) + "\" width=\"" + std::to_string(kBarWidth - 2) +
             "\" height=\"" + std::to_string(h) + "\" fill=\"" + kColours[i % std::size(kColours)] +
             "\"><title>" + Escape(endpoints[i]) + " " + Escape(day) + ": " + std::to_string(n) +
             "</title></rect>";
    }
    svg += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(kMargin + kChartHeight + 16) +
           "\" font-size=\"11\">" + Escape(day) + "</text>";
    x += groupWidth;
  }
  svg += "</svg>";

  std::string legend = "<ul class=\"legend\">";
  for (size_t i = 0; i < endpoints.size(); ++i)
    legend += "<li><span style=\"background:" + std::string(kColours[i % std::size(kColours)]) +
              "\">&nbsp;&nbsp;</span> " + Escape(endpoints[i]) + "</li>";
  legend += "</ul>";

  std::string rows;
  for (const EventCount& c : stats.perEndpointAndDay)
    rows += "<tr><td>" + Escape(c.day) + "</td><td>" + Escape(c.endpoint) + "</td><td class=\"n\">" +
            std::to_string(c.count) + "</td></tr>";

  return "<!DOCTYPE html><html lang=\"es\"><head><meta charset=\"utf-8\"><title>pux-services</title>"
         "<style>body{font-family:sans-serif;margin:2em}td,th{padding:2px 10px}.n{text-align:right}"
         "ul.legend{list-style:none;padding:0}</style></head><body>"
         "<h1>pux-services</h1>"
         "<p id=\"totals\">Events: <b id=\"events\">" +
         std::to_string(stats.events) + "</b> · Players seen: <b id=\"players\">" +
         std::to_string(stats.playersSeen) + "</b> · Ads watched: <b id=\"ads\">" +
         std::to_string(stats.adsWatched) + "</b></p>" + svg + legend +
         "<table><tr><th>Day</th><th>Endpoint</th><th>Events</th></tr>" + rows + "</table></body></html>";
}

}  // namespace services
