#pragma once
// The raw input commands of a recording (app/recording.h), ordinary script commands:
//
//   f [NS] [INPUT]   the player's input changes as INPUT says, then one frame; NS, its real duration in
//                    nanoseconds, is there exactly when the recording was made at the wall clock's pace
//   i INPUT          the input changes without a frame (just before a press between the same two frames)
//
// and the header's words, which a script may hold only at the top of a recording, before its input.

#include <cstdint>

#include "app/script_runner.h"

namespace hunt::app {

// The clock of a replay at the recorded pace: each frame lasts what its `f` line says. An engine in
// real-time mode reads it through EngineConfig::frameClock; a frame stepped by anything else (a `wait`
// written into a recording by hand) lasts the fixed step.
class ReplayClock {
  public:
    explicit ReplayClock(double stepSeconds);
    void setNext(std::int64_t nanoseconds) { next_ = nanoseconds; }
    std::int64_t take();

  private:
    std::int64_t step_;
    std::int64_t next_ = -1;
};

// `clock` is the replay's clock when the script is a recording made at the wall clock's pace; null otherwise,
// and then a frame's duration is refused when the script is checked.
void addReplayCommands(ScriptRunner& runner, Engine& engine, ReplayClock* clock);

}  // namespace hunt::app
