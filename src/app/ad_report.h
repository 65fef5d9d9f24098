#pragma once
// The ad network's report, per format, as `ads report` and the end of the demo print it: requests, fills,
// impressions, clicks, revenue in micros and in currency units, fill rate, eCPM and failures by reason.
//
//     interstitial: requests 6, fills 5, impressions 3, clicks 1, revenue 4500 micros USD (0.0045 USD),
//     fill rate 83.3%, eCPM 1.50 USD, failures network error 1
//
// (one line). The fill rate is fills over requests; eCPM is the revenue per thousand impressions, in the
// currency's units, for each currency paid in.

#include <string>
#include <vector>

namespace hunt {
class SimulatedAdsNetwork;
}

namespace hunt::app {

std::vector<std::string> adsReportLines(const SimulatedAdsNetwork& network);

}  // namespace hunt::app
