#include "platform/engine/time.h"

#include <algorithm>
#include <cmath>

namespace hunt {

namespace {
// A step of 1/60 s is kept as 60 ticks per second, exactly: a count divided by it reads n/60 correctly
// rounded, where a count times the step (itself rounded) would drift in the last digit.
double ticksPerSecondOf(double tickSeconds) {
    const double perSecond = 1.0 / tickSeconds;
    const double whole = std::round(perSecond);
    return std::abs(perSecond - whole) < 1e-6 * whole ? whole : perSecond;
}
}  // namespace

Time::Time(double tickSeconds, double stepSeconds)
    : ticksPerSecond_(ticksPerSecondOf(tickSeconds > 0.0 ? tickSeconds : kDefaultStep)),
      dueTolerance_((stepSeconds > 0.0 ? stepSeconds : kDefaultStep) * 1e-3),
      maxFrameTicks_(std::max<std::int64_t>(1, std::llround(kMaxFrameSeconds * ticksPerSecond_))) {}

void Time::advanceTicks(std::int64_t ticks) {
    frameTicks_ = std::clamp<std::int64_t>(ticks, 0, maxFrameTicks_);
    const double scale = std::max(0.f, timeScale);
    frameScaledTicks_ = static_cast<double>(frameTicks_) * scale;
    realTicks_ += frameTicks_;
    scaledTicks_ += frameScaledTicks_;
    derive();
    smoothDeltaTime =
        frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * kSmoothing;
    ++frameCount;
}

void Time::advance(double realSeconds) {
    const double ticks = std::isfinite(realSeconds) ? realSeconds * ticksPerSecond_ : 0.0;
    advanceTicks(std::llround(std::clamp(ticks, 0.0, static_cast<double>(maxFrameTicks_))));
}

void Time::markLevelLoad() {
    levelLoadScaledTicks_ = scaledTicks_;
    timeSinceLevelLoad = 0.0;
}

void Time::derive() {
    realtimeSinceStartup = static_cast<double>(realTicks_) / ticksPerSecond_;
    time = scaledTicks_ / ticksPerSecond_;
    timeSinceLevelLoad = (scaledTicks_ - levelLoadScaledTicks_) / ticksPerSecond_;
    unscaledDeltaTime = static_cast<float>(static_cast<double>(frameTicks_) / ticksPerSecond_);
    deltaTime = static_cast<float>(frameScaledTicks_ / ticksPerSecond_);
}

}  // namespace hunt
