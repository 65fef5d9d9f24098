// Fuzzes the text forms of the simulated ad network's settings (app/ad_options.h): the input is tried as
// one --ad value and as a whole schedule file. Nothing may crash, and whatever parses must give a
// behaviour inside the documented bounds, which the network then runs with unchecked.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/ad_options.h"

namespace {

using namespace hunt;

void require(bool holds) {
    if (!holds) std::abort();
}

bool seconds(double s) {
    return std::isfinite(s) && s >= 0.0 && s <= app::kMaxAdSeconds;
}

bool chance(double p) {
    return p >= 0.0 && p <= 1.0;
}

bool limit(const RateLimit& r) {
    if (r.count == 0) return r.periodSeconds == 0.0;
    return r.count >= 1 && r.count <= app::kMaxAdCount && seconds(r.periodSeconds) && r.periodSeconds > 0.0;
}

void check(const AdScheduleEntry& e) {
    require(e.formats != 0 && (e.formats & ~kAllAdFormats) == 0);
    if (!e.always) {
        require(seconds(e.fromSeconds));
        require(e.toSeconds > e.fromSeconds);
        require(std::isinf(e.toSeconds) || seconds(e.toSeconds));
    }
    require(e.patch.keys != 0);
    AdFormatBehaviour b;
    e.patch.applyTo(b);
    require(chance(b.fillRate) && chance(b.clickRate));
    require(seconds(b.latencySeconds) && seconds(b.onScreenSeconds) && seconds(b.awaySeconds));
    require(seconds(b.lifetimeSeconds) && seconds(b.refreshSeconds));
    require(b.paidMicros >= 0 && b.paidMicros <= static_cast<std::int64_t>(9e15));
    require(b.currencyCode.size() == 3);
    for (char c : b.currencyCode)
        require(c >= 'A' && c <= 'Z');
    require(limit(b.throttle) && limit(b.frequencyCap));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    AdScheduleEntry entry;
    if (app::parseAdSetting(text, entry) == std::nullopt) check(entry);
    std::vector<AdScheduleEntry> entries;
    if (app::parseAdSchedule(text, entries) == std::nullopt) {
        for (const AdScheduleEntry& e : entries)
            check(e);
    } else {
        require(entries.empty());  // a schedule with an error adds nothing
    }
    return 0;
}
