#pragma once
// The legacy clip animation component, headless: named clips, each with its own wrap mode, time and speed.
// Playing a clip stops the others and starts it from its beginning; the component advances the playing clip
// in its every-frame hook by the frame's scaled time. A clip whose wrap mode is Once (or Default, which
// takes the component's own wrap mode, itself Once by default) stops and rewinds at its end; Loop wraps;
// PingPong runs back and forth; ClampForever holds its last frame and keeps playing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace hunt {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct AnimationState {
    std::string name;
    float length = 0.f;  // seconds at speed 1
    WrapMode wrapMode = WrapMode::Default;
    float speed = 1.f;
    float time = 0.f;  // seconds into the clip (PingPong: seconds played, forwards and back)
    bool enabled = false;
    // Where in the clip the pose is, 0 to 1 (beyond 1 only while a looping clip has not wrapped yet).
    float normalizedTime() const;
};

class Animation : public Component {
  public:
    std::string clip;  // the default clip, played at start when playAutomatically is set
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Once;  // what a clip's Default wrap mode means

    // Adds (or replaces the length of) a named clip; the state stays valid as long as the component.
    AnimationState& addClip(std::string name, float lengthSeconds);
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    int clipCount() const { return static_cast<int>(states_.size()); }

    // Plays the named clip from its start, stopping the others; false for a clip it does not have.
    bool play(std::string_view name);
    bool play() { return play(clip); }
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // The clip playing now, or null.
    const AnimationState* playing() const;

  protected:
    void start() override;
    void update() override;

  private:
    WrapMode effective(const AnimationState& s) const;
    std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace hunt
