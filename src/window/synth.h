#pragma once
// The game's sounds, made in code: the demo's clips are known by name, so a clip's name picks what it sounds
// like (a rifle shot, a bow's release, a typewriter key, a footstep, the elephant's call, the menu music and
// the level's ambience as loops, the reward counter's coins); any other clip is a short tone of its own
// pitch. Mono samples from -1 to 1; the same name always gives the same samples.

#include <string_view>
#include <vector>

namespace hunt::window {

inline constexpr int kSampleRate = 48000;

enum class Sound { Gunshot, Bow, Key, Footstep, Trumpet, Music, Ambience, Coin, Tone };

// What a clip of this name sounds like.
Sound soundFor(std::string_view clipName);
// The samples of a clip; `lengthSeconds` bounds a tone (the others have their own length).
std::vector<float> synthesize(std::string_view clipName, float lengthSeconds);

}  // namespace hunt::window
