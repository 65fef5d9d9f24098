/*
 * Reads two stored volumes, puts them on the sliders and the audio sources, and then lets the
 * sliders drive the same two setters. Each setter applies its volume and then stores and flushes
 * it, even when there is no source to apply it to.
 */
#include "menus/audio_manager.h"

#include <cstdio>
#include <string>

namespace hunt {

namespace {
std::string number(float v) {
    char buf[32];
    // %g drops trailing zeros, so 0.5 is logged as "0.5", where std::to_string would give
    // "0.500000".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

void AudioManager::start() {
    PrefsStore& prefs = engine().prefs();
    const float music = prefs.getFloat(MusicVolumeKey, 1.f);
    const float sfx = prefs.getFloat(SFXVolumeKey, 1.f);
    // The sliders are set without notifying, and the setters are called directly below, so loading
    // does not depend on slider callbacks.
    if (Slider* s = musicSlider.get()) s->setValueWithoutNotify(music);
    if (Slider* s = sfxSlider.get()) s->setValueWithoutNotify(sfx);
    SetMusicVolume(music);
    SetSFXVolume(sfx);
    if (Slider* s = musicSlider.get()) s->onValueChanged.bind(*this, &AudioManager::SetMusicVolume);
    if (Slider* s = sfxSlider.get()) s->onValueChanged.bind(*this, &AudioManager::SetSFXVolume);
}

void AudioManager::SetMusicVolume(float volume) {
    if (AudioSource* source = playerAudioSource.get()) {
        source->setVolume(volume);
        Log::info("Music Volume Set To: " + number(volume));
    } else {
        Log::warning("Player audio source not assigned.");
    }
    engine().prefs().setFloat(MusicVolumeKey, volume);
    engine().prefs().flush();
}

void AudioManager::SetSFXVolume(float volume) {
    if (!weaponAudioSources.empty()) {
        for (const auto& ref : weaponAudioSources) {
            // Empty entries are skipped; the warning below is for a list with no entries.
            if (AudioSource* source = ref.get()) source->setVolume(volume);
        }
        Log::info("SFX Volume Set To: " + number(volume));
    } else {
        Log::warning("Weapon audio sources not assigned or empty.");
    }
    engine().prefs().setFloat(SFXVolumeKey, volume);
    engine().prefs().flush();
}

}  // namespace hunt
