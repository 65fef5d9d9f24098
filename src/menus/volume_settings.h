#pragma once
// Music and effects sliders that drive the mixer's "music" and "SFX" parameters, in decibels, and store the
// slider values. A slider at 0 is silence (the mixer's floor), never an infinite level.

#include "platform/engine.h"

namespace hunt {

class VolumeSettings : public Component {
  public:
    AudioMixer* myMixer = nullptr;  // the engine's mixer unless content gives another; set at creation
    Ref<Slider> musicSlider;
    Ref<Slider> SFXSlider;

    static constexpr const char* kMusicKey = "musicVolume";
    static constexpr const char* kSFXKey = "SFXVolume";
    static constexpr float kDefaultVolume = 0.75f;

    void LoadVolume();
    void SetMusicVolume();
    void SetSFXVolume();

  protected:
    void awake() override;
    void start() override;

  private:
    void apply(const Ref<Slider>& slider, const char* parameter, const char* key);
};

}  // namespace hunt
