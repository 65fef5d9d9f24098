/*
 * Turns the recorded input lines into script commands. A line is parsed in full before its change
 * reaches the player's kit, and a frame line then steps the engine once. The checkers run the same
 * parsers into a scratch value, so a malformed line is found without touching the game.
 */
#include "app/replay_commands.h"

#include <cmath>

#include "app/recording.h"

namespace hunt::app {

ReplayClock::ReplayClock(double stepSeconds) : step_(std::llround(stepSeconds * 1e9)) {}

std::int64_t ReplayClock::take() {
    // A negative next_ means no duration is waiting, so a recorded 0 still counts. Clearing it
    // gives a duration to one frame alone; with a step of 1/60 s the next unset frame lasts
    // 16666667.
    const std::int64_t ticks = next_ >= 0 ? next_ : step_;
    next_ = -1;
    return ticks;
}

void addReplayCommands(ScriptRunner& runner, Engine& engine, ReplayClock* clock) {
    using Result = std::optional<std::string>;
    const bool timed = clock != nullptr;
    runner.addDrivingCommand(
        "f", ScriptArg::OptionalName,
        [&engine, clock, timed](const ScriptCommand& c) -> Result {
            RecordedFrame frame;
            if (auto bad = parseFrame(c.text, timed, frame)) return bad;
            if (auto bad = applyInput(engine, frame.input)) return bad;
            // Has to come before runFrames, since that frame takes the duration.
            if (clock && frame.nanoseconds) clock->setNext(*frame.nanoseconds);
            engine.runFrames(1);
            return std::nullopt;
        },
        [timed](const ScriptCommand& c) -> Result {
            RecordedFrame frame;
            if (auto bad = parseFrame(c.text, timed, frame)) return "'f': " + *bad;
            return std::nullopt;
        });
    runner.addDrivingCommand(
        "i", ScriptArg::Name,
        [&engine](const ScriptCommand& c) -> Result {
            InputChange change;
            if (auto bad = parseInput(c.text, change)) return bad;
            return applyInput(engine, change);
        },
        [](const ScriptCommand& c) -> Result {
            InputChange change;
            if (auto bad = parseInput(c.text, change)) return "'i': " + *bad;
            return std::nullopt;
        });
    // The header's words are read before the game starts; further down a script they are a mistake.
    for (const std::string& name : headerWords()) {
        // The handler is empty because the checker refuses the word whenever a line is parsed.
        runner.addCommand(
            name, ScriptArg::OptionalName, [](const ScriptCommand&) -> Result { return std::nullopt; },
            [name](const ScriptCommand&) -> Result {
                return "'" + name + "' belongs in a recording's header, at its top, before its input";
            });
    }
}

}  // namespace hunt::app
