#pragma once
// The elephant's call, over and over: one call, then the next after a pause drawn from the interval, in
// scaled game time (so the calls halt while the game is paused), until the object is destroyed.

#include "platform/engine.h"

namespace hunt {

class ElephantSoundPlayer : public Component {
  public:
    static constexpr const char* kInvokeName = "PlayElephantSound";

    Ref<AudioSource> elephantSound;  // holds the call
    float minInterval = 2.f;         // seconds, the shortest pause between calls
    float maxInterval = 3.f;         // seconds, the longest

    // Plays the call from its start and schedules the next one.
    void PlayElephantSound();

  protected:
    void start() override;
};

}  // namespace hunt
