#pragma once
// The engine's clocks, advanced once at the start of every frame.
//
// A frame's real duration is capped so that one slow frame cannot throw agents or bodies across the level;
// game time advances by that duration times the time scale, so a time scale of 0 freezes game time and every
// scaled wait while real time goes on.

#include <cstdint>

namespace hunt {

struct Time {
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;
    // Weight of the newest frame in the smoothed frame time: an exponential running average that follows a
    // change of frame rate within a few dozen frames.
    static constexpr float kSmoothing = 0.1f;

    double time = 0.0;                  // game time, seconds since start-up (scaled)
    double realtimeSinceStartup = 0.0;  // seconds, unscaled
    double timeSinceLevelLoad = 0.0;    // game time since the active scene loaded
    float timeScale = 1.f;
    float deltaTime = 0.f;          // this frame's scaled duration, seconds
    float unscaledDeltaTime = 0.f;  // this frame's real duration, seconds (capped)
    float smoothDeltaTime = 0.f;    // running average of deltaTime
    std::uint64_t frameCount = 0;

    void advance(double realSeconds);
};

}  // namespace hunt
