/*
 * Looks up the idle clip by name, sets it looping before playing it, and logs an error and plays
 * nothing when the component or the clip is missing.
 */
#include "wildlife/sheep_animation_behavior.h"

namespace hunt {

void SheepAnimationBehavior::start() {
    sheepAnimation = Ref<Animation>(getComponent<Animation>());
    Animation* animation = sheepAnimation.get();
    AnimationState* idle = animation ? animation->state(idleAnimationName) : nullptr;
    if (!idle) {
        Log::error("Animation component or '" + idleAnimationName + "' clip not found on " +
                   gameObject().name() + ".");
        return;
    }
    idle->wrapMode = WrapMode::Loop;
    animation->play(idleAnimationName);
}

}  // namespace hunt
