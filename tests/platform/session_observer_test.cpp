// The engine seen from outside, as a session recorder sees it: where a frame starts and ends for a watcher,
// which of the player's clicks, drags and taps it hears, a real-time clock passed in, and a halt at a moment.

#include <string>
#include <vector>

#include "platform/engine/session_observer.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// Writes each callback as a line of text in one list, so a single comparison checks both what was
// reported and its order. The test component and the presenter append to the same list, which
// places the frame's own work among the reports.
class Watcher : public SessionObserver {
  public:
    std::vector<std::string> seen;
    void frameStarting(std::int64_t ticks) override { seen.push_back("start " + std::to_string(ticks)); }
    void frameEnded() override { seen.push_back("end"); }
    void buttonClicked(Button& b) override { seen.push_back("click " + b.gameObject().name()); }
    void sliderMoved(Slider& s, float v) override {
        seen.push_back("slide " + s.gameObject().name() + " " + std::to_string(v));
    }
    void triggerTapped(EventTrigger& t) override { seen.push_back("tap " + t.gameObject().name()); }
};

class Noting : public Component {
  public:
    // Points into the watcher's list; it has to be set before the first update, which the scene
    // builder does as it adds the component.
    std::vector<std::string>* seen = nullptr;

  protected:
    void update() override { seen->push_back("update"); }
};

TEST(SessionObserver, SeesEachFrameAroundItsWorkAndThePlayersTakenInputOnly) {
    World w;
    Watcher watcher;
    w.loadScene(0, [&watcher](Engine& e) {
        e.createObject("Hooks").addComponent<Noting>().seen = &watcher.seen;
        e.createObject("Ok").addComponent<Button>();
        e.createObject("Locked").addComponent<Button>().interactable = false;
        e.createObject("Volume").addComponent<Slider>();
        e.createObject("Card").addComponent<EventTrigger>().triggers.push_back(
            {EventTriggerType::PointerClick, {}});
        e.createObject("Deaf").addComponent<EventTrigger>();
    });
    // This frame runs before the watcher is attached and its update is thrown away, so the list
    // starts with the observed frame.
    w.frames(1);
    watcher.seen.clear();
    w.engine().setSessionObserver(&watcher);
    w.engine().setPresenter([&watcher] { watcher.seen.push_back("present"); });
    w.frames(1);
    // Locked and Deaf return false and leave no entry in the list: one is not interactable, the
    // other has no trigger for a click.
    EXPECT_TRUE(w.engine().find("Ok")->getComponent<Button>()->click());
    EXPECT_FALSE(w.engine().find("Locked")->getComponent<Button>()->click());
    EXPECT_TRUE(w.engine().find("Volume")->getComponent<Slider>()->slide(0.5f));
    EXPECT_TRUE(w.engine().find("Card")->getComponent<EventTrigger>()->raise(EventTriggerType::PointerClick));
    EXPECT_FALSE(
        w.engine().find("Deaf")->getComponent<EventTrigger>()->raise(EventTriggerType::PointerClick));
    // Detaching stops the reports but not the presenter, so the last frame adds only "update" and
    // "present".
    w.engine().setSessionObserver(nullptr);
    w.frames(1);
    const std::vector<std::string> expected = {"start 1",  "update",   "end",
                                               "present",  "click Ok", "slide Volume 0.500000",
                                               "tap Card", "update",   "present"};
    EXPECT_EQ(watcher.seen, expected);
}

TEST(SessionObserver, ARealTimeEngineTakesItsFramesFromAGivenClockAndHaltsAtAMoment) {
    std::vector<std::int64_t> durations = {10'000'000, 30'000'000, 900'000'000, 20'000'000};
    std::size_t next = 0;
    EngineConfig config;
    config.realtime = true;
    // Each call gives one frame's length in nanoseconds, so the first is 10 ms; the modulo repeats
    // the list if more frames are asked for than it holds.
    config.frameClock = [&] { return durations[next++ % durations.size()]; };
    World w(config);
    w.engine().haltAt(0.05);
    w.frames(10);
    // 10 ms, then 30 ms, then a third of a second at most: the halt comes at the first frame past 50 ms.
    EXPECT_EQ(w.engine().time().frameCount, 3u);
    EXPECT_TRUE(w.engine().halted());
    EXPECT_NEAR(w.engine().time().realtimeSinceStartup, 0.04 + 1.0 / 3.0, 1e-9);
    // Neither a single step nor five seconds' worth of frames may move the count now.
    w.engine().step();
    w.seconds(5);
    EXPECT_EQ(w.engine().time().frameCount, 3u) << "a halted engine runs no frame";
    // Being halted and having been asked to quit are separate states.
    EXPECT_FALSE(w.engine().quitRequested());
}

}  // namespace
}  // namespace hunt::test
