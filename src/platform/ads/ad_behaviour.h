#pragma once
// How the simulated ad network treats one ad format: fill, latency and errors of its loads, what a show
// does (how long the ad stays up, whether the user clicks it or watches it to the end, in which order its
// events come), what an impression pays, how long a loaded ad stays valid, how often a banner refreshes, and
// the throttling and frequency caps the network applies. A schedule changes any of it for a format over a
// period of real time ("from 30 s to 90 s interstitials fail with a network error").
//
// Times are seconds of the engine's real time since start-up, except an ad's lifetime, which runs on the
// device's clock (so that moving the phone's clock on ages a loaded ad, as a night in a pocket does).

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"

namespace hunt {

// What a load that does not fill reports.
enum class LoadFailure {
    NoFill,   // an error: no ad to show (code 3)
    Network,  // an error: the network failed (code 2)
    Empty,    // neither an ad nor an error, as some mediation adapters do
};

// When a rewarded format's reward arrives relative to its close; Random draws one per show.
enum class RewardOrder { BeforeClose, AfterClose, Random };
// Whether an impression's paid event comes after its impression event or before it; Random per impression.
enum class PaidOrder { AfterImpression, BeforeImpression, Random };

// At most `count` in any `periodSeconds` of real time; a count of 0 is no limit.
struct RateLimit {
    int count = 0;
    double periodSeconds = 0.0;
    friend bool operator==(const RateLimit&, const RateLimit&) = default;
};

struct AdFormatBehaviour {
    double latencySeconds = 0.5;  // from a load request to its completion
    double fillRate = 1.0;        // chance that a load returns an ad, 0 to 1
    LoadFailure failure = LoadFailure::NoFill;
    bool failToOpen = false;         // a show fails to open full-screen content
    bool watchedToEnd = true;        // rewarded formats: the user earns the reward
    double onScreenSeconds = 5.0;    // a full-screen ad stays up this long before the user closes it
    std::int64_t paidMicros = 1500;  // revenue of one impression, in micros of the currency
    std::string currencyCode = "USD";
    double clickRate = 0.0;    // chance that the user clicks an impression and leaves the app, 0 to 1
    double awaySeconds = 8.0;  // how long the user stays away after a click before coming back
    RewardOrder rewardOrder = RewardOrder::BeforeClose;
    PaidOrder paidOrder = PaidOrder::AfterImpression;
    double lifetimeSeconds = 3600.0;  // a loaded full-screen ad expires this long after it loaded
    double refreshSeconds = 0.0;      // banners: a new ad every N seconds on screen; 0 never
    RateLimit throttle;               // requests past it fail at once with the throttling error
    RateLimit frequencyCap;           // impressions past it: further loads get no fill
};

// The network's defaults per format, indexed by AdFormat. App-open ads live four hours, as the network's
// app-open units do; the other full-screen formats one hour.
std::array<AdFormatBehaviour, kAdFormatCount> defaultAdFormats();

// The settings of a behaviour, one bit each in a patch.
enum class AdKey : std::uint8_t {
    Fill,
    Latency,
    Error,
    Watched,
    OpenFails,
    OnScreen,
    Micros,
    Currency,
    Click,
    Away,
    RewardOrder,
    PaidOrder,
    Lifetime,
    Refresh,
    Throttle,
    Cap,
};

// Some settings of a behaviour: `values` holds them, `keys` says which.
struct AdBehaviourPatch {
    AdFormatBehaviour values;
    std::uint32_t keys = 0;

    void set(AdKey key) { keys |= 1u << static_cast<unsigned>(key); }
    bool has(AdKey key) const { return (keys & (1u << static_cast<unsigned>(key))) != 0; }
    void applyTo(AdFormatBehaviour& behaviour) const;
};

inline constexpr std::uint8_t adFormatBit(AdFormat format) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(format));
}
inline constexpr std::uint8_t kAllAdFormats = (1u << kAdFormatCount) - 1;
static_assert(kAdFormatCount <= 8, "one bit per format in a byte");

// One change of behaviour for some formats: always (the run's base behaviour) or over [from, to) seconds
// of real time. Entries apply in order, later over earlier.
struct AdScheduleEntry {
    std::uint8_t formats = 0;  // adFormatBit of each format concerned
    bool always = true;
    double fromSeconds = 0.0;
    double toSeconds = std::numeric_limits<double>::infinity();
    AdBehaviourPatch patch;

    bool concerns(AdFormat format) const { return (formats & adFormatBit(format)) != 0; }
};

}  // namespace hunt
