#pragma once
// Sound, as far as the headless engine has it: clips are known by name and a source remembers what it
// played, so that tests and the script runner can tell which sound the game asked for.

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace hunt {

struct AudioClip {
    std::string name;  // empty: no clip assigned
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

class AudioSource : public Component {
  public:
    struct Played {
        AudioClip clip;
        float volume;
    };
    float volume = 1.f;

    // Plays the clip once over whatever is playing; an empty clip plays nothing.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.f) {
        if (clip)
            played_.push_back({clip, volumeScale});
    }
    const std::vector<Played>& played() const { return played_; }

  private:
    std::vector<Played> played_;
};

}  // namespace hunt
