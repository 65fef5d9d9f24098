#pragma once
// The engine's easing steps: a critically damped spring (smooth-damp) and a clamped rotation blend.

#include "platform/engine/math.h"

namespace hunt {

// One step of a critically damped spring from `current` toward `target`, reaching it in about
// `smoothTime` seconds, with no speed limit. `velocity` carries the spring's state from step to step. A
// step of 0 seconds changes nothing; it never overshoots the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime);

// Spherical blend with t clamped to [0, 1], along the shorter arc.
Quat slerp(const Quat& a, const Quat& b, float t);

}  // namespace hunt
