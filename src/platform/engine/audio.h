#pragma once
// Audio sources and clips. Headless there is no sound: a source keeps its clip, volume and playing state,
// counts its plays and remembers its one-shots, so the game's use of it can be seen and tested.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace hunt {

struct AudioClip {
    std::string name;  // empty: no clip assigned
    float lengthSeconds = 0.f;
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

class AudioSource : public Component {
  public:
    struct Played {
        AudioClip clip;
        float volume;
    };

    AudioClip clip;
    bool loop = false;
    bool playOnAwake = false;
    // Placement settings; headless they are only kept, so that what the game asks for can be checked.
    float pitch = 1.f;
    float spatialBlend = 0.f;  // 0 flat, 1 fully positional
    float dopplerLevel = 1.f;
    float maxDistance = 500.f;  // metres
    bool linearRolloff = false;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    // The mixer's exposed volume parameter that scales this source: "music" or "SFX" (the game's effects,
    // the default). Headless it is only kept; a renderer of sound applies it.
    std::string mixerGroup = "SFX";

    float volume() const { return volume_; }
    // Volumes are 0 to 1; a non-number is refused.
    void setVolume(float v) {
        if (std::isfinite(v)) volume_ = std::clamp(v, 0.f, 1.f);
    }
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    // Plays the clip from its start.
    void Play() {
        playing_ = true;
        ++playCount_;
    }
    void Stop() { playing_ = false; }
    // Plays a clip once over whatever is playing; an empty clip plays nothing.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.f) {
        if (oneShot) played_.push_back({oneShot, volumeScale});
    }
    const std::vector<Played>& played() const { return played_; }

  protected:
    void awake() override {
        if (playOnAwake) Play();
    }
    void onDisable() override { playing_ = false; }

  private:
    float volume_ = 1.f;
    bool playing_ = false;
    int playCount_ = 0;
    std::vector<Played> played_;
};

}  // namespace hunt
