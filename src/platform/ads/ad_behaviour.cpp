/*
 * Supplies the starting behaviour of each ad format and lays partial changes over it.
 */
#include "platform/ads/ad_behaviour.h"

namespace hunt {

std::array<AdFormatBehaviour, kAdFormatCount> defaultAdFormats() {
    std::array<AdFormatBehaviour, kAdFormatCount> formats{};
    // The other formats keep the struct's own initialisers, so they expire after 3600 s against
    // 14400 s here.
    formats[static_cast<std::size_t>(AdFormat::AppOpen)].lifetimeSeconds = 4.0 * 3600.0;
    return formats;
}

// Copies only the settings whose key bit is set, so a value stored without set() has no effect and
// patches applied in turn build on each other. A setting added to AdKey needs its own line here,
// or patches that carry it change nothing.
void AdBehaviourPatch::applyTo(AdFormatBehaviour& b) const {
    const AdFormatBehaviour& v = values;
    if (has(AdKey::Fill)) b.fillRate = v.fillRate;
    if (has(AdKey::Latency)) b.latencySeconds = v.latencySeconds;
    if (has(AdKey::Error)) b.failure = v.failure;
    if (has(AdKey::Watched)) b.watchedToEnd = v.watchedToEnd;
    if (has(AdKey::OpenFails)) b.failToOpen = v.failToOpen;
    if (has(AdKey::OnScreen)) b.onScreenSeconds = v.onScreenSeconds;
    if (has(AdKey::Micros)) b.paidMicros = v.paidMicros;
    if (has(AdKey::Currency)) b.currencyCode = v.currencyCode;
    if (has(AdKey::Click)) b.clickRate = v.clickRate;
    if (has(AdKey::Away)) b.awaySeconds = v.awaySeconds;
    if (has(AdKey::RewardOrder)) b.rewardOrder = v.rewardOrder;
    if (has(AdKey::PaidOrder)) b.paidOrder = v.paidOrder;
    if (has(AdKey::Lifetime)) b.lifetimeSeconds = v.lifetimeSeconds;
    if (has(AdKey::Refresh)) b.refreshSeconds = v.refreshSeconds;
    if (has(AdKey::Throttle)) b.throttle = v.throttle;
    if (has(AdKey::Cap)) b.frequencyCap = v.frequencyCap;
}

}  // namespace hunt
