/*
 * Builds one text line per ad format from the network's counters. adsReportLines walks kRows,
 * whose order is the order of the output, and line() derives the rates, printing "-" where there
 * is nothing to divide by.
 */
#include "app/ad_report.h"

#include <cstdio>

#include "platform/ads/simulated_network.h"

namespace hunt::app {

namespace {

struct Row {
    AdFormat format;
    const char* name;  // as --ad names it
};
constexpr Row kRows[] = {
    {AdFormat::Banner, "banner"},     {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"}, {AdFormat::RewardedInterstitial, "rewarded-interstitial"},
    {AdFormat::AppOpen, "app-open"},
};

// snprintf cuts the text at 63 characters instead of running past the buffer.
std::string printed(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Currency units of an amount in micros, without trailing zeros: 4500 micros is "0.0045".
std::string units(std::int64_t micros) {
    std::string text = printed("%.6f", static_cast<double>(micros) / 1e6);
    // The decimal point stops the erase, so a whole amount keeps its own zeros: 10000000 micros
    // goes from "10.000000" to "10." and then "10".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string line(const char* name, const AdFormatReport& r) {
    std::string out = std::string(name) + ": requests " + std::to_string(r.requests) + ", fills " +
                      std::to_string(r.fills) + ", impressions " + std::to_string(r.impressions) +
                      ", clicks " + std::to_string(r.clicks) + ", revenue ";
    std::string ecpm;
    if (r.revenueMicros.empty()) out += "0 micros";
    for (const auto& [currency, micros] : r.revenueMicros) {
        const bool first = currency == r.revenueMicros.begin()->first;
        out += (first ? "" : " + ") + std::to_string(micros) + " micros " + currency + " (" + units(micros) +
               " " + currency + ")";
        if (r.impressions > 0) {
            // Dividing micros by 1e6 and multiplying by a thousand impressions is a division by
            // 1e3: 4500 micros over 3 impressions give 4.5 / 3 = 1.50.
            ecpm += (first ? "" : " + ") +
                    printed("%.2f", static_cast<double>(micros) / 1e3 / r.impressions) + " " + currency;
        }
    }
    out += ", fill rate " +
           (r.requests > 0 ? printed("%.1f", 100.0 * r.fills / r.requests) + "%" : std::string("-"));
    out += ", eCPM " + (ecpm.empty() ? std::string("-") : ecpm);
    out += ", failures";
    if (r.failures.empty()) out += " none";
    bool first = true;
    for (const auto& [reason, count] : r.failures) {
        out += (first ? " " : ", ") + reason + " " + std::to_string(count);
        first = false;
    }
    return out;
}

}  // namespace

std::vector<std::string> adsReportLines(const SimulatedAdsNetwork& network) {
    std::vector<std::string> lines;
    for (const Row& row : kRows)
        lines.push_back(line(row.name, network.report(row.format)));
    return lines;
}

}  // namespace hunt::app
