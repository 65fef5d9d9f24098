// The game's sounds made in code, and the mixer's decibels as gains.

#include "window/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "window/audio.h"

namespace hunt::window {
namespace {

// The largest absolute sample, so negative swings count too; an empty clip gives 0.
float peak(const std::vector<float>& s) {
    float top = 0.f;
    for (float v : s)
        top = std::max(top, std::abs(v));
    return top;
}

TEST(SynthTest, EachClipOfTheGameSoundsLikeWhatItIsNamed) {
    struct Case {
        const char* clip;
        Sound sound;
    };
    const Case cases[] = {
        {"Rifle shot", Sound::Gunshot},      {"Bow release", Sound::Bow},  {"Typewriter key", Sound::Key},
        {"Elephant call", Sound::Trumpet},   {"Menu music", Sound::Music}, {"Ambience", Sound::Ambience},
        {"NPC footstep 2", Sound::Footstep}, {"Coin", Sound::Coin},        {"Taunt 3", Sound::Tone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        EXPECT_EQ(soundFor(c.clip), c.sound);
        const std::vector<float> s = synthesize(c.clip, 0.3f);
        // An empty clip has a peak of 0 and would pass the upper bound below, so it is ruled out
        // first.
        EXPECT_FALSE(s.empty());
        EXPECT_LE(peak(s), 1.f);
        // Exact equality, sample for sample: unseeded noise or state carried between calls would
        // fail here.
        EXPECT_EQ(s, synthesize(c.clip, 0.3f));  // the same every time
    }
}

TEST(SynthTest, AShotIsTheLoudestAndTheLoopsAreQuietUnderIt) {
    const float shot = peak(synthesize("Rifle shot", 0.8f));
    EXPECT_GT(shot, 0.9f);
    for (const char* other : {"Typewriter key", "Menu music", "Ambience", "NPC footstep", "Bow release"}) {
        SCOPED_TRACE(other);
        // The limit scales with the measured shot: if that peaks at 1, these must stay below 0.6.
        EXPECT_LT(peak(synthesize(other, 0.5f)), 0.6f * shot);
    }
    // A loop ends where it starts, so that it goes round without a click.
    const std::vector<float> music = synthesize("Menu music", 16.f);
    EXPECT_LT(std::abs(music.front() - music.back()), 0.01f);
}

TEST(SynthTest, MixerDecibelsBecomeGainsWithTheFloorSilent) {
    AudioMixer mixer;
    EXPECT_FLOAT_EQ(GameAudio::groupGain(mixer, "SFX"), 1.f);  // never set: untouched
    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB/20): -20 gives 10^-1 = 0.1, and -6 gives 10^-0.3 = 0.501187. At -80 the
    // formula alone would give 0.0001, outside the 1e-5 tolerance around 0, so the floor has to be
    // treated as silence.
    for (const Case c : {Case{0.f, 1.f}, Case{-20.f, 0.1f}, Case{-6.f, 0.501187f}, Case{-80.f, 0.f}}) {
        SCOPED_TRACE(c.decibels);
        // One mixer serves all the cases, so groupGain must follow the latest value set.
        mixer.SetFloat("music", c.decibels);
        EXPECT_NEAR(GameAudio::groupGain(mixer, "music"), c.gain, 1e-5f);
    }
}

}  // namespace
}  // namespace hunt::window
