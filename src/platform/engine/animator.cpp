/*
 * Runs a small state machine over named parameters. Setters store every kind of parameter as a
 * float in one list, and each update advances the current state's normalised time, then tests the
 * transitions against those values. Parameters and states are found by linear search on their
 * names, so the first of two states with the same name is the one reached.
 */
#include "platform/engine/animator.h"

#include "platform/engine/engine.h"

namespace hunt {

const Animator::Parameter* Animator::find(std::string_view name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Setting an existing name also replaces its type. The returned reference lasts only until another
// new parameter grows the vector.
Animator::Parameter& Animator::set(std::string_view name, ParameterType type, float value) {
    for (Parameter& p : parameters_) {
        if (p.name == name) {
            p.type = type;
            p.value = value;
            return p;
        }
    }
    parameters_.push_back(Parameter{std::string(name), type, value});
    return parameters_.back();
}

void Animator::setFloat(std::string_view name, float value) {
    set(name, ParameterType::Float, value);
}
void Animator::setInteger(std::string_view name, int value) {
    set(name, ParameterType::Int, static_cast<float>(value));
}
void Animator::setBool(std::string_view name, bool value) {
    set(name, ParameterType::Bool, value ? 1.f : 0.f);
}
void Animator::setTrigger(std::string_view name) {
    set(name, ParameterType::Trigger, 1.f);
}
void Animator::resetTrigger(std::string_view name) {
    set(name, ParameterType::Trigger, 0.f);
}
float Animator::getFloat(std::string_view name) const {
    const Parameter* p = find(name);
    return p ? p->value : 0.f;
}
// The cast drops the fraction, so a parameter set as the float 2.7 reads as 2.
int Animator::getInteger(std::string_view name) const {
    const Parameter* p = find(name);
    return p ? static_cast<int>(p->value) : 0;
}
bool Animator::getBool(std::string_view name) const {
    const Parameter* p = find(name);
    return p && p->value != 0.f;
}

int Animator::indexOf(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// Also repairs the index if `states` has shrunk below it, falling back to the first state, or to
// -1 when the list is empty. Call this rather than reading `state_` directly.
int Animator::current() const {
    if (state_ >= static_cast<int>(states.size())) state_ = -1;
    if (state_ < 0 && !states.empty()) state_ = 0;
    return state_;
}

// The returned name is a view into `states`, so it must not outlive a change to that list.
AnimatorStateInfo Animator::currentState() const {
    const int s = current();
    if (s < 0) return {};
    const AnimatorState& st = states[static_cast<std::size_t>(s)];
    return AnimatorStateInfo{st.name, normalizedTime_, st.lengthSeconds, st.loop};
}

bool Animator::play(std::string_view stateName, float normalizedTime) {
    const int s = indexOf(stateName);
    if (s < 0) return false;
    state_ = s;
    normalizedTime_ = normalizedTime;
    return true;
}

bool Animator::holds(const AnimatorCondition& c) const {
    const Parameter* p = find(c.parameter);
    // A parameter never set counts as 0, so IfNot holds for it, and so does Less with a threshold
    // of 0.5.
    const float v = p ? p->value : 0.f;
    switch (c.mode) {
        case AnimatorConditionMode::If: return v != 0.f;
        case AnimatorConditionMode::IfNot: return v == 0.f;
        case AnimatorConditionMode::Greater: return v > c.threshold;
        case AnimatorConditionMode::Less: return v < c.threshold;
        case AnimatorConditionMode::Equals: return v == c.threshold;
        case AnimatorConditionMode::NotEqual: return v != c.threshold;
    }
    return false;
}

// A 0.5 second frame at speed 1 in a 2 second state adds 0.25 to the normalised time.
void Animator::update() {
    const int s = current();
    if (s < 0) return;
    const AnimatorState& st = states[static_cast<std::size_t>(s)];
    // A state of no length has nothing to play through: it counts as played at once.
    normalizedTime_ =
        st.lengthSeconds > 0.f ? normalizedTime_ + engine().time().deltaTime * speed / st.lengthSeconds : 1.f;
    for (const AnimatorTransition& t : transitions) {
        if (!t.from.empty() && t.from != st.name) continue;
        const int to = indexOf(t.to);
        // Skipping the current state stops an any-state transition from restarting it on every
        // frame while its conditions hold. A transition that names its source may still lead back
        // to itself.
        if (to < 0 || (t.from.empty() && to == s)) continue;
        // The time is not wrapped per loop: with an exit time of 0.9, a looping state at 1.2 has
        // already passed it.
        if (t.hasExitTime && normalizedTime_ < t.exitTime) continue;
        bool all = true;
        for (const AnimatorCondition& c : t.conditions)
            all = all && holds(c);
        if (!all) continue;
        // Triggers are cleared only once every condition has held, so a transition that fails
        // halfway consumes none.
        for (const AnimatorCondition& c : t.conditions) {
            const Parameter* p = find(c.parameter);
            if (p && p->type == ParameterType::Trigger) resetTrigger(c.parameter);
        }
        state_ = to;
        normalizedTime_ = 0.f;
        // At most one transition is taken per update; the new state first advances on the next
        // one.
        return;
    }
}

}  // namespace hunt
