/*
 * Advances named clips by the frame's scaled time and decides what happens at their ends. Playing
 * a clip enables its state and rewinds the rest; the update then moves enabled states according to
 * their wrap mode, and the queries read the same enabled flags. Each state's time is the raw
 * clock, which normalizedTime() turns into a position in the clip.
 */
#include "platform/engine/animation.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace hunt {

// A clip without length reports 0, which avoids dividing by zero. PingPong folds the time over a
// full trip there and back: with length 2 and time 3, the phase is 3, the position 4 - 3 = 1, and
// the result 0.5.
float AnimationState::normalizedTime() const {
    if (length <= 0.f) return 0.f;
    if (wrapMode == WrapMode::PingPong) {
        const float phase = std::fmod(time, 2.f * length);
        return (phase <= length ? phase : 2.f * length - phase) / length;
    }
    return time / length;
}

AnimationState& Animation::addClip(std::string name, float lengthSeconds) {
    // A name already present keeps its time, speed, wrap mode and enabled flag; only the length
    // changes.
    if (AnimationState* s = state(name)) {
        s->length = lengthSeconds;
        return *s;
    }
    // Each state is allocated separately, so references handed out earlier survive the vector's
    // growth.
    states_.push_back(std::make_unique<AnimationState>());
    AnimationState& s = *states_.back();
    s.name = std::move(name);
    s.length = lengthSeconds;
    return s;
}

AnimationState* Animation::state(std::string_view name) {
    for (const auto& s : states_) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

bool Animation::play(std::string_view name) {
    AnimationState* target = state(name);
    // Checked before anything is touched, so an unknown name leaves the current clip playing.
    if (!target) return false;
    for (const auto& s : states_) {
        s->enabled = false;
        s->time = 0.f;
    }
    target->enabled = true;
    return true;
}

void Animation::stop() {
    for (const auto& s : states_) {
        s->enabled = false;
        s->time = 0.f;
    }
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) {
        s->enabled = false;
        s->time = 0.f;
    }
}

const AnimationState* Animation::playing() const {
    for (const auto& s : states_) {
        if (s->enabled) return s.get();
    }
    return nullptr;
}

bool Animation::isPlaying() const {
    return playing() != nullptr;
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

// Resolves in two steps, the clip's own mode and then the component's, and never returns Default.
WrapMode Animation::effective(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    return wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode;
}

void Animation::start() {
    if (playAutomatically && !clip.empty()) play(clip);
}

void Animation::update() {
    const float dt = engine().time().deltaTime;
    for (const auto& s : states_) {
        if (!s->enabled) continue;
        s->time += dt * s->speed;
        switch (effective(*s)) {
            case WrapMode::Default:
            case WrapMode::Once:
                // A clip of length 0 ends at its first update.
                if (s->time >= s->length) {
                    s->enabled = false;
                    s->time = 0.f;
                }
                break;
            case WrapMode::Loop:
                // Keeps the overshoot, so the rhythm does not drift: length 2 and time 2.3
                // continue at 0.3. The guard avoids a remainder by zero, which would be NaN.
                if (s->length > 0.f) s->time = std::fmod(s->time, s->length);
                break;
            // The time keeps growing here, since normalizedTime() does the folding; wrapping it at
            // one length would lose the way back.
            case WrapMode::PingPong: break;
            case WrapMode::ClampForever:
                if (s->time > s->length) s->time = s->length;
                break;
        }
    }
}

}  // namespace hunt
