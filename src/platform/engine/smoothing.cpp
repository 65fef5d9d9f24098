/*
 * Moves values toward a target by a damped spring step whose speed the caller keeps between calls,
 * and blends rotations; vectors are eased one axis at a time.
 */
#include "platform/engine/smoothing.h"

#include <algorithm>

namespace hunt {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0.f) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Past the target: stop on it.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        velocity = 0.f;
    }
    return output;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime) {
    return {smoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            smoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            smoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

}  // namespace hunt
