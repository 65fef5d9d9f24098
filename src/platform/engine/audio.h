#pragma once
// Audio sources and clips. Headless there is no sound: a source keeps its clip, volume and playing state, and
// counts its plays, so the game's use of it can be seen and tested.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/component.h"

namespace hunt {

struct AudioClip {
    std::string name;
    float lengthSeconds = 0.f;
};

class AudioSource : public Component {
  public:
    AudioClip clip;
    bool loop = false;
    bool playOnAwake = false;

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

  protected:
    void awake() override {
        if (playOnAwake) Play();
    }
    void onDisable() override { playing_ = false; }

  private:
    float volume_ = 1.f;
    bool playing_ = false;
    int playCount_ = 0;
};

}  // namespace hunt
