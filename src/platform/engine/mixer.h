#pragma once
// The audio mixer: named exposed parameters in decibels.
//
// A parameter only ever holds a finite value within [kMinDecibels, kMaxDecibels]: a non-number (the
// logarithm of a zero volume, say) is refused with an error and leaves the parameter as it was, and a value
// out of range is clamped. linearToDecibels is the conversion volume controls use, with silence at the floor.

#include <map>
#include <optional>
#include <string>

namespace hunt {

class AudioMixer {
  public:
    static constexpr float kMinDecibels = -80.f;  // silence
    static constexpr float kMaxDecibels = 20.f;

    // Returns false (and logs) when the value is refused.
    bool SetFloat(const std::string& name, float decibels);
    // The parameter's value, or nothing when it was never set.
    std::optional<float> GetFloat(const std::string& name) const;

    // 20 log10(volume), with volumes at or below 10^-4 (and non-numbers) giving the floor of -80 dB.
    static float linearToDecibels(float volume);

  private:
    std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace hunt
