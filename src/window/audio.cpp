/*
 * Plays the game's sounds through an SDL audio device by comparing the state of the audio sources
 * and weapons with what the previous update recorded. `update` turns new plays, one-shots and
 * shots into voices and refreshes the gains of the sources' main voices; SDL's audio thread runs
 * `callback`, where `mix` sums the voices into stereo samples and drops the finished ones. Both
 * threads use the voice list, so it is touched only under the device lock, which SDL itself holds
 * around the callback. `start`, `setGain` and `stop` take no lock: their caller must hold it.
 */
#include "window/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "window/quiet_alsa.h"
#include "window/synth.h"

namespace hunt::window {

namespace {

// A source seen for the first time may have played long before; only its last few one-shots are news.
constexpr std::size_t kOneShotsAtFirstSight = 4;

struct Gains {
    float left;
    float right;
};

}  // namespace

// Converts decibels to an amplitude factor: 0 dB gives 1 and -20 dB gives 0.1. A group without a
// value in the mixer plays at full level.
float GameAudio::groupGain(const AudioMixer& mixer, const std::string& group) {
    const std::optional<float> db = mixer.GetFloat(group);
    if (!db) return 1.f;
    if (*db <= AudioMixer::kMinDecibels) return 0.f;  // the floor is silence, not a whisper
    return std::pow(10.f, *db / 20.f);
}

std::unique_ptr<GameAudio> GameAudio::open(std::string& error) {
    quietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GameAudio> audio(new GameAudio());
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &GameAudio::callback;
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    // With no format changes allowed, SDL converts to the hardware's format itself, so `mix` can
    // rely on stereo floats at `kSampleRate`.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; the callback runs only from here on.
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

GameAudio::~GameAudio() {
    // Closing comes first: it ends the callback, which would otherwise read voices that are being
    // destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string GameAudio::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "?";
}

int GameAudio::voices() const {
    SDL_LockAudioDevice(device_);
    const int n = static_cast<int>(voices_.size());
    SDL_UnlockAudioDevice(device_);
    return n;
}

// A frame is two floats, 8 bytes, so a buffer of 8192 bytes holds 1024 frames.
void GameAudio::callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<GameAudio*>(self)->mix(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(2 * sizeof(float)));
}

void GameAudio::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.f);
    for (Voice& v : voices_) {
        const std::vector<float>& clip = *v.clip;
        // An empty clip has no sample to read, even after wrapping round. Clearing `loop` lets the
        // sweep at the end remove the voice.
        if (clip.empty()) {
            v.position = 0;
            v.loop = false;
            continue;
        }
        for (int i = 0; i < frames; ++i) {
            if (v.position >= clip.size()) {
                if (!v.loop) break;
                v.position = 0;
            }
            const float s = clip[v.position++];
            out[2 * i] += s * v.left;
            out[2 * i + 1] += s * v.right;
        }
    }
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->size(); });
}

// Samples are cached by name alone, so the first length asked for under a name serves every later
// request.
std::shared_ptr<const std::vector<float>> GameAudio::clip(const AudioClip& c) {
    const auto it = clips_.find(c.name);
    if (it != clips_.end()) return it->second;
    auto made = std::make_shared<const std::vector<float>>(synthesize(c.name, c.lengthSeconds));
    clips_.emplace(c.name, made);
    return made;
}

std::uint64_t GameAudio::start(const AudioClip& c, bool loop, float left, float right) {
    Voice v{nextVoice_++, clip(c), 0, loop, left, right};
    voices_.push_back(v);
    return v.id;
}

// An id whose voice has already finished matches nothing, so a stale one does no harm.
void GameAudio::setGain(std::uint64_t voice, float left, float right) {
    for (Voice& v : voices_) {
        if (v.id == voice) {
            v.left = left;
            v.right = right;
        }
    }
}

void GameAudio::stop(std::uint64_t voice) {
    if (voice) std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void GameAudio::update(Engine& engine) {
    ++updates_;
    const Camera* listener = Camera::main(engine);
    const Vec3 ear = listener ? listener->transform().position() : Vec3{0.f};
    const Vec3 right = listener ? listener->transform().right() : kRight;
    const AudioMixer& mixer = engine.mixer();
    // Spatial blend fades distance and pan in together: at blend 0.5 a falloff of 0.25 scales the
    // level by 0.625. Pan only lowers the far ear: 0.5 to the right gives left 0.5 and right 1.
    const auto gainsOf = [&](const AudioSource& s, float scale) {
        float level = s.volume() * scale * groupGain(mixer, s.mixerGroup);
        float pan = 0.f;
        if (s.spatialBlend > 0.f && listener) {
            const Vec3 to = s.transform().position() - ear;
            const float d = glm::length(to);
            const float falloff = s.linearRolloff
                                      ? std::clamp(1.f - d / std::max(1.f, s.maxDistance), 0.f, 1.f)
                                      : 1.f / std::max(1.f, d);
            level *= 1.f + (falloff - 1.f) * s.spatialBlend;
            if (d > 0.01f) pan = glm::dot(to / d, right) * s.spatialBlend;
        }
        return Gains{level * std::min(1.f, 1.f - pan), level * std::min(1.f, 1.f + pan)};
    };

    const std::vector<AudioSource*> sources = engine.findObjectsOfType<AudioSource>(true);
    // Clips are made here, before the lock, so that the audio thread never waits for a synthesis.
    for (const AudioSource* s : sources) {
        if (s->clip) clip(s->clip);
        const auto it = tracked_.find(s);
        // The address alone does not identify a source, since a new one may be created where a
        // destroyed one lay; the stored reference must still point to it.
        const std::size_t seen =
            it != tracked_.end() && it->second.source.get() == s ? it->second.oneShots : 0;
        for (std::size_t i = seen; i < s->played().size(); ++i)
            clip(s->played()[i].clip);
    }
    SDL_LockAudioDevice(device_);
    std::vector<const AudioSource*> playedNow;
    for (AudioSource* s : sources) {
        Tracked& t = tracked_[s];
        const bool firstSight = t.source.get() != s;
        if (firstSight) {
            stop(t.mainVoice);
            t = Tracked{Ref<AudioSource>(s)};
            // With 10 one-shots already listed, the count starts at 6 and the last four are
            // played.
            t.oneShots =
                s->played().size() > kOneShotsAtFirstSight ? s->played().size() - kOneShotsAtFirstSight : 0;
        }
        t.seen = updates_;
        const bool live = s->isActiveAndEnabled();
        const Gains g = gainsOf(*s, 1.f);
        // Several plays between two updates start one voice, since only the rise of the count
        // matters.
        if (s->playCount() > t.playCount) {
            t.playCount = s->playCount();
            stop(t.mainVoice);
            t.mainVoice = live && s->clip ? start(s->clip, s->loop, g.left, g.right) : 0;
            playedNow.push_back(s);
        }
        // A play that was already over by this update is stopped under the same lock that started
        // it, so it is never heard.
        if (!live || !s->isPlaying()) {
            stop(t.mainVoice);
            t.mainVoice = 0;
        } else if (t.mainVoice) {
            setGain(t.mainVoice, g.left, g.right);
        }
        const auto& played = s->played();
        for (std::size_t i = t.oneShots; i < played.size(); ++i) {
            // A one-shot keeps the gains of the moment it starts; later moves of the source or
            // listener do not change it.
            const Gains one = gainsOf(*s, played[i].volume);
            start(played[i].clip, false, one.left, one.right);
        }
        t.oneShots = played.size();
    }
    // A source gone with its object: its own voice ends with it (its one-shots ring out).
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        // The source pointer serves only as a key here and is not followed, as its object may be
        // gone.
        if (it->second.seen != updates_) {
            stop(it->second.mainVoice);
            it = tracked_.erase(it);
        } else {
            ++it;
        }
    }
    // A shot: the weapon that fired plays its own sound, unless the game already played it this frame.
    for (WeaponHandler* w : engine.findObjectsOfType<WeaponHandler>(true)) {
        auto& [ref, lastShot] = shots_[w];
        // A weapon met for the first time only has its last shot time recorded, so an earlier shot
        // makes no sound.
        if (ref.get() != w) {
            ref = Ref<WeaponHandler>(w);
            lastShot = w->shootStartTime;
            continue;
        }
        if (w->shootStartTime == lastShot) continue;
        lastShot = w->shootStartTime;
        const AudioSource* s = w->getComponent<AudioSource>();
        if (!s || !s->clip || std::find(playedNow.begin(), playedNow.end(), s) != playedNow.end()) continue;
        const Gains g = gainsOf(*s, 1.f);
        start(s->clip, false, g.left, g.right);
    }
    std::erase_if(shots_, [](const auto& entry) { return !entry.second.first; });
    SDL_UnlockAudioDevice(device_);
}

void GameAudio::drain(double maxSeconds) {
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(maxSeconds * 1000.0);
    while (SDL_GetTicks64() < until) {
        SDL_LockAudioDevice(device_);
        // Looping voices never finish by themselves, so only the others are waited for. The lock
        // is released before the sleep, so the callback can play them out.
        const bool ringing =
            std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        SDL_UnlockAudioDevice(device_);
        if (!ringing) return;
        SDL_Delay(10);
    }
}

}  // namespace hunt::window
