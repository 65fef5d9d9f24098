#pragma once
// The engine's clocks, advanced once at the start of every frame.
//
// Time is derived, never summed in floating point: the clock counts whole ticks (one tick per frame of the
// fixed-step loop, a nanosecond of the wall clock in real-time mode), and every reading is that count over
// the ticks per second, so sixty frames at 1/60 s read exactly 1 second and a 5 s wait lasts exactly 300
// frames. A frame's real duration is capped (a third of a second) so that one slow frame cannot throw agents
// or bodies across the level; game time advances by that duration times the time scale, so a time scale of
// 0 freezes game time and every scaled wait while real time goes on.
//
// Due times, wherever they are kept (timed sequences, delayed invocations, the simulated services' queues),
// are a clock reading plus a wait given in seconds, often a float; isDue compares them one way everywhere.

#include <cstdint>

namespace hunt {

struct Time {
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;
    // Weight of the newest frame in the smoothed frame time: an exponential running average that follows a
    // change of frame rate within a few dozen frames.
    static constexpr float kSmoothing = 0.1f;
    static constexpr double kDefaultStep = 1.0 / 60.0;

    // `tickSeconds` is the clock's unit: the fixed step, or a nanosecond for the wall clock. `stepSeconds` is
    // the loop's frame step, which sets how close to a due time counts as there (a thousandth of a frame).
    explicit Time(double tickSeconds = kDefaultStep, double stepSeconds = kDefaultStep);

    // Derived each frame; read them, do not write them (timeScale is the one setting).
    double time = 0.0;                  // game time, seconds since start-up (scaled)
    double realtimeSinceStartup = 0.0;  // seconds, unscaled
    double timeSinceLevelLoad = 0.0;    // game time since the active scene loaded
    float timeScale = 1.f;
    float deltaTime = 0.f;          // this frame's scaled duration, seconds
    float unscaledDeltaTime = 0.f;  // this frame's real duration, seconds (capped)
    float smoothDeltaTime = 0.f;    // running average of deltaTime
    std::uint64_t frameCount = 0;

    // One frame lasting `ticks` ticks of the clock (capped).
    void advanceTicks(std::int64_t ticks);
    // One frame lasting `realSeconds` (capped), in whole ticks.
    void advance(double realSeconds);
    // A scene has loaded: time since level load starts again from 0.
    void markLevelLoad();
    // Whether the moment `due` has come on a clock that reads `now` (game or real time): the first frame at
    // or after it, within a thousandth of a frame, so a wait of exactly N frames ends on frame N whatever the
    // rounding of its seconds.
    bool isDue(double now, double due) const { return now + dueTolerance_ >= due; }

  private:
    void derive();

    double ticksPerSecond_;
    double dueTolerance_;
    std::int64_t maxFrameTicks_;
    std::int64_t realTicks_ = 0;
    // Scaled ticks: whole numbers while the time scale is 1 or 0, and exact for any binary fraction of a
    // scale, so game time stays as exact as the scale allows.
    double scaledTicks_ = 0.0;
    double levelLoadScaledTicks_ = 0.0;
    double frameScaledTicks_ = 0.0;
    std::int64_t frameTicks_ = 0;
};

}  // namespace hunt
