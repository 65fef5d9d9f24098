/*
 * Keeps slider, mixer level and stored value in step. Changes pass through apply, which reads the
 * slider, so LoadVolume places both sliders before calling the setters.
 */
#include "menus/volume_settings.h"

namespace hunt {

void VolumeSettings::awake() {
    if (!myMixer) myMixer = &engine().mixer();
}

void VolumeSettings::start() {
    // The music key alone decides. Without it, the scene's slider positions become the first
    // stored values; with it, a missing effects key falls back to 0.75 in LoadVolume.
    if (engine().prefs().hasKey(kMusicKey)) {
        LoadVolume();
    } else {
        SetMusicVolume();
        SetSFXVolume();
    }
    // The event's value is ignored: the slider itself is read.
    if (Slider* s = musicSlider.get())
        s->onValueChanged.bind(*this, [](VolumeSettings& v, float) { v.SetMusicVolume(); });
    if (Slider* s = SFXSlider.get())
        s->onValueChanged.bind(*this, [](VolumeSettings& v, float) { v.SetSFXVolume(); });
}

void VolumeSettings::LoadVolume() {
    PrefsStore& prefs = engine().prefs();
    if (Slider* s = musicSlider.get()) s->setValueWithoutNotify(prefs.getFloat(kMusicKey, kDefaultVolume));
    if (Slider* s = SFXSlider.get()) s->setValueWithoutNotify(prefs.getFloat(kSFXKey, kDefaultVolume));
    SetMusicVolume();
    SetSFXVolume();
}

void VolumeSettings::SetMusicVolume() {
    apply(musicSlider, "music", kMusicKey);
}

void VolumeSettings::SetSFXVolume() {
    apply(SFXSlider, "SFX", kSFXKey);
}

void VolumeSettings::apply(const Ref<Slider>& slider, const char* parameter, const char* key) {
    Slider* s = slider.get();
    if (!s) return;
    // The slider fraction is stored, not the level, so LoadVolume can put it straight back: 0.75
    // is stored as 0.75 but sent as about -2.5 dB.
    const float v = s->value();
    // 20 log10(v), with a slider at 0 giving the mixer's floor rather than minus infinity.
    if (myMixer) myMixer->SetFloat(parameter, AudioMixer::linearToDecibels(v));
    engine().prefs().setFloat(key, v);
    engine().prefs().flush();
}

}  // namespace hunt
