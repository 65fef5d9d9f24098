/*
 * Stores decibel levels by exact parameter name; linearToDecibels keeps no state, and its result
 * is finite and in range for any input, so SetFloat accepts it unchanged.
 */
#include "platform/engine/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"

namespace hunt {

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    if (!std::isfinite(decibels)) {
        Log::error("Mixer parameter '" + name + "' refused a value that is not a finite number of decibels.");
        return false;
    }
    // The finiteness test must come first, since clamp would store an infinity as one of the
    // bounds.
    parameters_[name] = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& name) const {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    return it->second;
}

float AudioMixer::linearToDecibels(float volume) {
    constexpr float kSilentVolume = 1e-4f;  // 20 log10(1e-4) is -80 dB, the floor
    if (!(volume > kSilentVolume))          // also catches NaN
        return kMinDecibels;
    // A volume of 0.5 gives about -6 dB and 1 gives 0; from 10 upward the result stays at 20.
    return std::clamp(20.f * std::log10(volume), kMinDecibels, kMaxDecibels);
}

}  // namespace hunt
