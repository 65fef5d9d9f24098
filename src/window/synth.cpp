/*
 * Picks a kind of sound by looking for words in a clip's name, then builds its samples with one
 * function per kind. Each builder sizes a buffer from a duration, fills it sample by sample from
 * sines, decays and filtered noise, and ends by scaling it to that kind's own peak. The noisy
 * builders draw from one generator seeded with the name, so the number and order of their draws
 * are part of the result. No state outlives a call.
 */
#include "window/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace hunt::window {

namespace {

constexpr float kTwoPi = 6.2831853f;

// A small generator of our own, so a sound never depends on the game's random draws.
struct Noise {
    // Must not be zero: the shifts and xors would then give zero for ever. hashOf() sees to that
    // for the seed.
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 gives 0 to 2, and taking 1 away centres it on silence.
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

// 32-bit FNV-1a. The cast keeps bytes above 127 the same whether char is signed or not, and the
// last step sets the low bit so the result can seed Noise.
std::uint32_t hashOf(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h | 1u;
}

// Rounds down to whole samples; a negative duration gives an empty buffer rather than a huge size.
std::size_t samples(float seconds) {
    return static_cast<std::size_t>(std::max(0.f, seconds) * kSampleRate);
}

float t(std::size_t i) {
    return static_cast<float>(i) / kSampleRate;
}

// The loudest sample becomes `peak`.
void normalise(std::vector<float>& s, float peak) {
    float top = 0.f;
    for (float v : s)
        top = std::max(top, std::abs(v));
    // A silent or empty buffer stays as it is, since there is no peak to divide by.
    if (top <= 0.f) return;
    for (float& v : s)
        v *= peak / top;
}

std::vector<float> gunshot(Noise& n) {
    std::vector<float> s(samples(0.9f));
    float low = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = t(i);
        // A one-pole low-pass: each sample moves a quarter of the way to fresh noise. The smaller
        // the factor, the duller the sound; footstep() uses 0.08 and ambience() 0.02.
        low += 0.25f * (n.next() - low);  // a crack softened into a boom
        // The decay rates layer the shot: the crack falls to about a third in 17 ms, the thump in
        // 111 ms and the body in 143 ms.
        const float crack = n.next() * std::exp(-x * 60.f);
        const float body = low * std::exp(-x * 7.f);
        const float thump = std::sin(kTwoPi * 55.f * x) * std::exp(-x * 9.f);
        s[i] = crack * 0.8f + body * 1.6f + thump * 0.7f;
    }
    normalise(s, 0.95f);
    return s;
}

std::vector<float> bow(Noise& n) {
    // A plucked string (Karplus-Strong) with a short whoosh of the arrow.
    std::vector<float> s(samples(0.45f));
    // The length of the line sets the pitch: 48000 / 190 is 252 samples in whole numbers, so the
    // noise repeats about 190 times a second.
    std::vector<float> line(kSampleRate / 190);
    for (float& v : line)
        v = n.next();
    std::size_t k = 0;
    float air = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t next = (k + 1) % line.size();
        const float v = line[k];
        // Averaging neighbours wears down the high frequencies first, as on a real string, and
        // 0.996 makes the whole ring die away.
        line[k] = 0.996f * 0.5f * (line[k] + line[next]);
        k = next;
        air += 0.1f * (n.next() - air);
        s[i] = v * 0.6f + air * 2.f * std::exp(-t(i) * 14.f);
    }
    normalise(s, 0.5f);
    return s;
}

std::vector<float> key(Noise& n) {
    std::vector<float> s(samples(0.04f));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = t(i);
        // By the end of the 40 ms the decay is down to about 0.002, so the cut is not heard as a
        // click.
        s[i] = (n.next() * 0.6f + std::sin(kTwoPi * 2200.f * x) * 0.4f) * std::exp(-x * 160.f);
    }
    normalise(s, 0.3f);
    return s;
}

std::vector<float> footstep(Noise& n) {
    std::vector<float> s(samples(0.12f));
    float low = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = t(i);
        low += 0.08f * (n.next() - low);
        s[i] = low * std::exp(-x * 40.f) + std::sin(kTwoPi * 90.f * x) * 0.2f * std::exp(-x * 50.f);
    }
    normalise(s, 0.35f);
    return s;
}

std::vector<float> trumpet() {
    // A rising, wavering brass call: a few harmonics over a pitch that climbs and falls back.
    std::vector<float> s(samples(1.8f));
    float phase = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = t(i);
        // Climbs from 380 Hz to 640 Hz over 1.2 s along a quarter sine, then drops 80 Hz per
        // second to about 592 Hz, with a 9 Hz waver six times a second.
        const float pitch = 380.f + 260.f * std::sin(std::min(x / 1.2f, 1.f) * 1.5707963f) -
                            80.f * std::max(0.f, x - 1.2f) + 9.f * std::sin(kTwoPi * 6.f * x);
        // The phase is summed step by step because the pitch moves; pitch times elapsed time would
        // bend the note wrongly.
        phase += kTwoPi * pitch / kSampleRate;
        float v = 0.f;
        for (int h = 1; h <= 6; ++h)
            v += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
        // Fades in over 0.12 s and out over the last 0.3 s. The 1.8 must match the buffer's length
        // above.
        const float envelope = std::min(1.f, x / 0.12f) * std::min(1.f, (1.8f - x) / 0.3f);
        s[i] = v * envelope;
    }
    normalise(s, 0.45f);
    return s;
}

// Four bars of a calm progression, arpeggiated over a soft bass: a loop that ends where it starts.
std::vector<float> music() {
    const float beat = 60.f / 92.f;
    const float chords[4][3] = {{220.f, 261.63f, 329.63f},
                                {174.61f, 220.f, 261.63f},
                                {196.f, 246.94f, 293.66f},
                                {164.81f, 207.65f, 246.94f}};
    std::vector<float> s(samples(beat * 16.f));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = t(i);
        // The min keeps rounding at the very end from indexing a fifth chord.
        const int bar = std::min(3, static_cast<int>(x / (beat * 4.f)));
        const float inBeat = std::fmod(x, beat / 2.f);
        // Counts half beats from the start of the loop, not of the bar. A bar holds eight, so the
        // second bar opens on 8 % 3 = 2, its chord's third note.
        const int step = static_cast<int>(x / (beat / 2.f)) % 3;
        const float note = chords[bar][step] * 2.f;
        const float pluck = std::sin(kTwoPi * note * x) * std::exp(-inBeat * 6.f);
        const float bass = std::sin(kTwoPi * chords[bar][0] * 0.5f * x) * 0.6f;
        const float pad =
            (std::sin(kTwoPi * chords[bar][1] * x) + std::sin(kTwoPi * chords[bar][2] * x)) * 0.12f;
        s[i] = pluck * 0.5f + bass * 0.35f + pad;
    }
    // Fade the seams a few milliseconds so the loop does not click.
    const std::size_t fade = samples(0.01f);
    for (std::size_t i = 0; i < fade && i < s.size(); ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
    normalise(s, 0.25f);
    return s;
}

// Wind in the grass with a bird now and then; the tail is crossfaded into the head so it loops unbroken.
std::vector<float> ambience(Noise& n) {
    const float seconds = 12.f;
    const std::size_t length = samples(seconds);
    const std::size_t overlap = samples(1.f);
    // One second more than the loop is made, to be blended into its start.
    std::vector<float> raw(length + overlap);
    float low = 0.f;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const float x = t(i);
        low += 0.02f * (n.next() - low);
        const float gust = 0.6f + 0.4f * std::sin(kTwoPi * x / 6.f) * std::sin(kTwoPi * x / 2.3f);
        float v = low * 6.f * gust;
        // The chirps last a quarter second and keep clear of both the first second and the extra
        // one, so the crossfade does not touch them.
        for (const float at : {2.1f, 7.4f, 9.8f}) {
            const float b = x - at;
            if (b > 0.f && b < 0.25f)
                v += 0.3f * std::sin(kTwoPi * (3200.f + 900.f * std::sin(kTwoPi * 18.f * b)) * b) *
                     std::sin(3.14159f * b / 0.25f);
        }
        raw[i] = v;
    }
    std::vector<float> s(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t i = 0; i < overlap; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(overlap);
        // At i = 0 this is wholly raw[length], the sample that followed the loop's last one, so
        // the wrap is seamless; the head's own samples take over within a second.
        s[i] = s[i] * k + raw[length + i] * (1.f - k);
    }
    normalise(s, 0.12f);
    return s;
}

std::vector<float> coin() {
    std::vector<float> s(samples(0.3f));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = t(i);
        const float f = x < 0.08f ? 988.f : 1319.f;
        // The first note holds at full level for 80 ms; only the second dies away.
        s[i] = std::sin(kTwoPi * f * x) * std::exp(-std::max(0.f, x - 0.08f) * 12.f);
    }
    normalise(s, 0.3f);
    return s;
}

std::vector<float> tone(std::string_view name, float lengthSeconds) {
    // From 300 to 899 Hz, in whole steps.
    const float pitch = 300.f + static_cast<float>(hashOf(name) % 600u);
    // A clip given as 3 s still makes a 0.4 s tone, and one of no length makes 0.05 s.
    const float length = std::clamp(lengthSeconds, 0.05f, 0.4f);
    std::vector<float> s(samples(length));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = t(i);
        s[i] = std::sin(kTwoPi * pitch * x) * std::min(1.f, x / 0.01f) * std::exp(-x * 8.f);
    }
    normalise(s, 0.25f);
    return s;
}

}  // namespace

// The first match wins, so the order of the tests matters: "Bow Shot" is a Gunshot because "shot"
// is tried before "bow". The words must be in lower case, as the name is lowered first.
Sound soundFor(std::string_view clipName) {
    std::string n(clipName);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto has = [&n](const char* word) { return n.find(word) != std::string::npos; };
    if (has("rifle") || has("shot") || has("gun") || has("fire")) return Sound::Gunshot;
    if (has("bow") || has("arrow")) return Sound::Bow;
    if (has("typ") || has("key")) return Sound::Key;
    if (has("step") || has("foot")) return Sound::Footstep;
    if (has("elephant") || has("trumpet")) return Sound::Trumpet;
    if (has("music")) return Sound::Music;
    if (has("ambien") || has("wind")) return Sound::Ambience;
    if (has("coin") || has("counter") || has("reward") || has("cash")) return Sound::Coin;
    return Sound::Tone;
}

std::vector<float> synthesize(std::string_view clipName, float lengthSeconds) {
    // Seeded from the name as given, so two names differing only in case share a kind but not
    // their noise.
    Noise n{hashOf(clipName)};
    switch (soundFor(clipName)) {
        case Sound::Gunshot: return gunshot(n);
        case Sound::Bow: return bow(n);
        case Sound::Key: return key(n);
        case Sound::Footstep: return footstep(n);
        case Sound::Trumpet: return trumpet();
        case Sound::Music: return music();
        case Sound::Ambience: return ambience(n);
        case Sound::Coin: return coin();
        case Sound::Tone: return tone(clipName, lengthSeconds);
    }
    return {};
}

}  // namespace hunt::window
