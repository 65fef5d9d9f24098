#pragma once
// Music and effects sliders that drive audio sources directly: the player's source for music, the weapons'
// sources for effects. The effects value is shared with VolumeSettings under "SFXVolume".

#include <vector>

#include "platform/engine.h"

namespace hunt {

class AudioManager : public Component {
  public:
    Ref<Slider> musicSlider;
    Ref<Slider> sfxSlider;
    Ref<AudioSource> playerAudioSource;
    std::vector<Ref<AudioSource>> weaponAudioSources;

    static constexpr const char* MusicVolumeKey = "MusicVolume";
    static constexpr const char* SFXVolumeKey = "SFXVolume";

    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);

  protected:
    void start() override;
};

}  // namespace hunt
