#pragma once
// `hunt demo`: plays the whole road from the launch scene with an autopilot player and prints a readable
// timeline.
//
// The autopilot presses the game's real buttons by name, as a player would: it accepts the privacy policy on
// a first run, turns the music down in the menu's settings, picks the first level of mode 1, reads the
// briefing and presses OK, shoots the live prey one after another (pausing once), looks at the win panel and
// its reward screen, presses next level, and after mode 1's last level is back in the menu with the won
// levels unlocked; then it plays mode 2 the same way and leaves through the exit confirmation. It holds
// still while a full-screen ad covers the screen or a click has taken the player out of the game, and the
// timeline shows the ads: which format or banner
// slot, shown or hidden, rewards granted and revenue. The timeline
// is stamped with simulated real time, so two runs with the same seed and a fresh data directory print the
// same bytes.

#include <memory>
#include <ostream>
#include <string>

namespace hunt {
class Engine;
class SimulatedAdsNetwork;
class SimulatedAnalytics;
}  // namespace hunt

namespace hunt::app {

struct DemoOptions {
    double maxSeconds = 900.0;                // a safety stop for the autopilot, in simulated seconds
    SimulatedAdsNetwork* network = nullptr;   // when set, its ad activity joins the timeline
    SimulatedAnalytics* analytics = nullptr;  // when set, the run ends with a summary of the events sent
};

// Returns 0 when the autopilot played the whole road and left through the exit confirmation, 1 when it
// stopped before (the safety stop, or a button it could not press), which the timeline says.
int runDemo(Engine& engine, std::ostream& out, const DemoOptions& options = {});

// The same autopilot in a loop of the caller's (the window's): the caller steps the engine, and calls
// afterFrame after every step; it returns false once the demo is over. finish() quits in order, prints the
// closing lines and returns the exit code; given the reason the caller ended the run early (`stoppedBy`), the
// timeline says "demo stopped: REASON" and the run counts as a success.
class DemoAutopilot {
  public:
    DemoAutopilot(Engine& engine, std::ostream& out, const DemoOptions& options = {});
    ~DemoAutopilot();
    DemoAutopilot(const DemoAutopilot&) = delete;
    DemoAutopilot& operator=(const DemoAutopilot&) = delete;
    bool afterFrame();
    int finish(const std::string& stoppedBy = {});

  private:
    struct Pilot;
    std::unique_ptr<Pilot> pilot_;
};

}  // namespace hunt::app
