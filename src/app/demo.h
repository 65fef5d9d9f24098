#pragma once
// `hunt demo`: plays from the launch scene with an autopilot player and prints a readable timeline.
//
// The autopilot stands in for a player: it shoots the live prey of the current level one after another,
// waits on the win panel and goes on to the next level through the scene change a next-level button makes
// (medium rectangle hidden, an interstitial a second later, the load two seconds after that). On the
// second level it presses the in-level reward button once, asking the ads facade for a rewarded ad worth
// 500 cash. It holds its fire while a full-screen ad covers the screen. The timeline shows the ads too:
// which format or banner slot, shown or hidden, rewards granted and revenue. It is stamped with simulated
// real time, so two runs with the same seed and options print the same bytes.

#include <ostream>

namespace hunt {
class Engine;
class SimulatedAdsNetwork;
class SimulatedAnalytics;
}  // namespace hunt

namespace hunt::app {

struct DemoOptions {
    double maxSeconds = 600.0;                // a safety stop for the autopilot, in simulated seconds
    SimulatedAdsNetwork* network = nullptr;   // when set, its ad activity joins the timeline
    SimulatedAnalytics* analytics = nullptr;  // when set, the run ends with a summary of the events sent
};

int runDemo(Engine& engine, std::ostream& out, const DemoOptions& options = {});

}  // namespace hunt::app
