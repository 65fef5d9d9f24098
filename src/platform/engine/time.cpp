#include "platform/engine/time.h"

#include <algorithm>

namespace hunt {

void Time::advance(double realSeconds) {
    const double real = std::clamp(realSeconds, 0.0, kMaxFrameSeconds);
    const double scale = std::max(0.f, timeScale);
    unscaledDeltaTime = static_cast<float>(real);
    deltaTime = static_cast<float>(real * scale);
    realtimeSinceStartup += real;
    time += real * scale;
    timeSinceLevelLoad += real * scale;
    smoothDeltaTime =
        frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * kSmoothing;
    ++frameCount;
}

}  // namespace hunt
