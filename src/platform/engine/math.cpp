#include "platform/engine/math.h"

#include <algorithm>
#include <cmath>

namespace hunt {

Quat identityRotation() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

Quat angleAxis(float angleDeg, const Vec3& axis) {
    return glm::angleAxis(glm::radians(angleDeg), glm::normalize(axis));
}

namespace {

// Turning objects about the vertical (NPCs, animals, the player's body) call euler(0, yaw, 0) every frame:
// their pitch and roll factors are these, computed once. Only +0 takes them: -0 gives other signed zeros.
bool isPositiveZero(float deg) {
    return deg == 0.f && !std::signbit(deg);
}
const Quat& noPitch() {
    static const Quat q = angleAxis(0.f, kRight);
    return q;
}
const Quat& noRoll() {
    static const Quat q = angleAxis(0.f, kForward);
    return q;
}

float wrap360(float a) {
    float w = std::fmod(a, 360.f);
    if (w < 0.f) w += 360.f;
    return w >= 360.f ? 0.f : w;
}

// Written as "not level" so that a NaN takes the same branch as it always has.
bool nearlyVertical(const Vec3& forward) {
    return !(std::abs(forward.y) < 0.9999f);
}

// Looking straight up or down, yaw and roll are one axis: it all goes in yaw, read off the right vector.
float verticalYaw(const Quat& q) {
    const Vec3 r = q * kRight;
    return glm::degrees(std::atan2(-r.z, r.x));
}

}  // namespace

Quat euler(float pitchDeg, float yawDeg, float rollDeg) {
    // Applied to a vector right to left: roll first, then pitch, then yaw.
    const Quat pitch = isPositiveZero(pitchDeg) ? noPitch() : angleAxis(pitchDeg, kRight);
    const Quat roll = isPositiveZero(rollDeg) ? noRoll() : angleAxis(rollDeg, kForward);
    return angleAxis(yawDeg, kUp) * pitch * roll;
}

Vec3 eulerAngles(const Quat& q) {
    const Vec3 f = q * kForward;
    const Vec3 u = q * kUp;
    const float pitch = glm::degrees(std::asin(std::clamp(-f.y, -1.f, 1.f)));
    float yaw = 0.f;
    float roll = 0.f;
    if (!nearlyVertical(f)) {
        yaw = glm::degrees(std::atan2(f.x, f.z));
        // Undo yaw and pitch, then read the roll off the remaining up vector.
        const Quat yawAndPitch = angleAxis(yaw, kUp) * angleAxis(pitch, kRight);
        const Vec3 localUp = glm::inverse(yawAndPitch) * u;
        roll = glm::degrees(std::atan2(-localUp.x, localUp.y));
    } else {
        yaw = verticalYaw(q);
    }
    return {wrap360(pitch), wrap360(yaw), wrap360(roll)};
}

float eulerYaw(const Quat& q) {
    const Vec3 f = q * kForward;
    return wrap360(nearlyVertical(f) ? verticalYaw(q) : glm::degrees(std::atan2(f.x, f.z)));
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return identityRotation();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

float wrapAngle(float deg) {
    float w = std::fmod(deg + 180.f, 360.f);
    if (w <= 0.f) w += 360.f;
    return w - 180.f;
}

float deltaAngle(float fromDeg, float toDeg) {
    return wrapAngle(toDeg - fromDeg);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDistanceDelta || len < 1e-9f) return target;
    return current + d / len * maxDistanceDelta;
}

float yawOf(const Vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

float distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

}  // namespace hunt
