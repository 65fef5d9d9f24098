#pragma once
// Sound through SDL2's audio: the scene's audio sources heard as a phone would play them.
//
// Every frame the game side looks at the sources: a Play starts the source's clip from its start (looping if
// the source loops) and a Stop or a disabled source ends it; each new one-shot plays over it; a weapon that
// fired without sounding its source (a shot made by a direct call) still plays its source's clip. The level
// of each voice is the source's own volume (the player's volume settings write these), times its mixer
// group's decibels ("music" or "SFX", the settings' sliders), times the distance to the listener for
// positional sources. Clips are made by synth.h and kept once made.
//
// The mixing runs on SDL's audio thread; the game side changes the voices under the device's lock.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt::window {

class GameAudio {
  public:
    // Null, with the reason in `error`, when there is no audio device: the game then runs silent.
    static std::unique_ptr<GameAudio> open(std::string& error);
    ~GameAudio();
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    void update(Engine& engine);
    // Waits (at most `maxSeconds`) for the sounds that end by themselves to end, so a shot fired just before
    // the window closes is still heard.
    void drain(double maxSeconds);
    int voices() const;
    std::string driver() const;

    // The linear gain of a mixer group's parameter (0 dB when it was never set).
    static float groupGain(const AudioMixer& mixer, const std::string& group);

  private:
    GameAudio() = default;
    struct Voice {
        std::uint64_t id;
        std::shared_ptr<const std::vector<float>> clip;
        std::size_t position = 0;
        bool loop = false;
        float left = 0.f;
        float right = 0.f;
    };
    struct Tracked {
        Ref<AudioSource> source;
        int playCount = 0;
        std::size_t oneShots = 0;
        std::uint64_t mainVoice = 0;  // 0: none
        std::uint64_t seen = 0;       // the last update that found it
    };
    static void callback(void* self, std::uint8_t* stream, int bytes);
    void mix(float* out, int frames);
    std::shared_ptr<const std::vector<float>> clip(const AudioClip& c);
    std::uint64_t start(const AudioClip& c, bool loop, float left, float right);
    void setGain(std::uint64_t voice, float left, float right);
    void stop(std::uint64_t voice);

    std::uint32_t device_ = 0;
    std::vector<Voice> voices_;  // the audio thread's, under the lock
    std::uint64_t nextVoice_ = 1;
    std::map<std::string, std::shared_ptr<const std::vector<float>>, std::less<>> clips_;
    std::unordered_map<const AudioSource*, Tracked> tracked_;
    std::unordered_map<const WeaponHandler*, std::pair<Ref<WeaponHandler>, float>> shots_;
    std::uint64_t updates_ = 0;
};

}  // namespace hunt::window
