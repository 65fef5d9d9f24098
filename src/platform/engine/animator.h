#pragma once
// The state-machine animator, headless: named parameters (float, int, bool, trigger), a list of states with
// their clip lengths, and transitions between them on parameter conditions. Nothing is drawn; what the game
// reads back is the current state and its normalised time, which advance deterministically with game time.
//
// The animator advances in its own every-frame hook: by the frame's scaled time times `speed`, divided by the
// state's length. Normalised time keeps growing past 1 (its whole part counts the loops played), as the
// engine the game was written for reports it; a state that does not loop simply holds its last pose. After
// advancing, the first transition (in list order) whose source matches, whose exit time has passed and whose
// conditions all hold is taken at once: the new state starts at normalised time 0 and the triggers that the
// transition tested are consumed. A trigger no transition consumed stays set until it is reset.
//
// Parameters spring into being when first set; reading one never set gives 0 or false.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace hunt {

struct AnimatorState {
    std::string name;
    float lengthSeconds = 1.f;  // the state's clip length at speed 1
    bool loop = true;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.f;  // compared with float and int parameters
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (never into the state it is already in)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised time of the source state before which the transition waits
};

struct AnimatorStateInfo {
    std::string_view name;  // empty while the animator has no state
    float normalizedTime = 0.f;
    float lengthSeconds = 0.f;
    bool loop = false;
    bool isName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
  public:
    enum class ParameterType { Float, Int, Bool, Trigger };

    std::vector<AnimatorState> states;  // the first is the default state
    std::vector<AnimatorTransition> transitions;
    float speed = 1.f;  // playback rate of every state

    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;  // a trigger reads as set until consumed or reset
    bool hasParameter(std::string_view name) const { return find(name) != nullptr; }

    AnimatorStateInfo currentState() const;
    // Jumps to the named state at the given normalised time; false (nothing changes) for an unknown name.
    bool play(std::string_view stateName, float normalizedTime = 0.f);

  protected:
    void update() override;

  private:
    struct Parameter {
        std::string name;
        ParameterType type;
        float value;  // ints and bools are held exactly: a float carries every int the game uses
    };
    const Parameter* find(std::string_view name) const;
    Parameter& set(std::string_view name, ParameterType type, float value);
    int indexOf(std::string_view stateName) const;
    // The default state, taken lazily: content fills `states` after the component is added.
    int current() const;
    bool holds(const AnimatorCondition& condition) const;

    std::vector<Parameter> parameters_;
    mutable int state_ = -1;
    float normalizedTime_ = 0.f;
};

}  // namespace hunt
