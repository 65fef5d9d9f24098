#pragma once
// Vector and rotation helpers in the engine's own conventions, over glm.
//
// Y is up, Z is forward, X is right (a left-handed frame); angles are in degrees. Euler(pitch, yaw, roll)
// applies roll about Z, then pitch about X, then yaw about Y, so a positive yaw turns +Z toward +X and a
// positive pitch tips +Z downward. glm's rotation matrices already map +Z toward +X for a positive angle
// about Y, so the helpers only fix the order and the units.

#include <cstring>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hunt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

// Bit for bit, where -0 is not 0 and a NaN is itself: a transform's write of the value already there is no
// change, and what was computed from the same bits need not be computed again.
template <class T>
bool sameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

Quat identityRotation();
Quat euler(float pitchDeg, float yawDeg, float rollDeg);
inline Quat euler(const Vec3& pitchYawRollDeg) {
    return euler(pitchYawRollDeg.x, pitchYawRollDeg.y, pitchYawRollDeg.z);
}
// Angles in [0, 360), the inverse of euler() (pitch kept within -90..90 before wrapping).
Vec3 eulerAngles(const Quat& q);
// eulerAngles(q).y, to the bit, without the pitch and roll that cost most of it.
float eulerYaw(const Quat& q);
// The rotation whose forward is `forward` and whose up leans toward `up`; identity for a zero forward.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat angleAxis(float angleDeg, const Vec3& axis);

// Wraps an angle to (-180, 180].
float wrapAngle(float deg);
float deltaAngle(float fromDeg, float toDeg);
float lerp(float a, float b, float t);
float clamp01(float v);
// Moves `current` toward `target` by at most `maxDelta`.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
// Yaw of a direction on the ground plane: atan2(x, z) in degrees.
float yawOf(const Vec3& direction);
float distance(const Vec3& a, const Vec3& b);

}  // namespace hunt
