#pragma once
// `hunt demo`: plays from the launch scene with an autopilot player and prints a readable timeline.
//
// The autopilot stands in for a player: it shoots the live prey of the current level one after another,
// waits on the win panel and goes on to the next level, as the next-level button will. The timeline is
// stamped with simulated real time, so two runs with the same seed print the same bytes.

#include <ostream>

namespace hunt {
class Engine;
}

namespace hunt::app {

struct DemoOptions {
    double maxSeconds = 600.0;  // a safety stop for the autopilot, in simulated seconds
};

int runDemo(Engine& engine, std::ostream& out, const DemoOptions& options = {});

}  // namespace hunt::app
