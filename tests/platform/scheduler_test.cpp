// The scheduler's bookkeeping: handles that name a reused slot, several sequences awaiting one, and
// stopping a component's sequences while stopping them starts more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world.h"

namespace hunt {
namespace {

using test::World;

class Waiter : public Component {
  public:
    std::vector<std::string> steps;
    CoroutineHandle awaited{};

    Coroutine wait(float seconds) { co_await WaitForSeconds{seconds}; }
    Coroutine awaitIt(std::string name) {
        co_await awaited;
        steps.push_back(name);
    }
    Coroutine restartWhenItEnds() {
        co_await awaited;
        steps.push_back("restarted");
        startCoroutine(wait(5.f));
    }
};

struct WaiterWorld : World {
    GameObject& host = object("Host");
    Waiter& w = host.addComponent<Waiter>();
};

TEST(Scheduler, AStaleHandleNamesNothingOnceItsSlotIsTakenAgain) {
    WaiterWorld world;
    Scheduler& s = world.engine().scheduler();
    const CoroutineHandle first = world.w.startCoroutine(world.w.wait(1.f));
    s.stop(first);
    const CoroutineHandle second = world.w.startCoroutine(world.w.wait(1.f));
    EXPECT_FALSE(s.isRunning(first));
    EXPECT_TRUE(s.isRunning(second));
    EXPECT_NE(first, second);
    // Stopping the stale handle leaves the sequence now in its slot alone.
    s.stop(first);
    EXPECT_TRUE(s.isRunning(second));
}

TEST(Scheduler, SequencesAwaitingOneResumeInTheOrderTheyStartedWhenItEnds) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "finished");
        WaiterWorld world;
        world.w.awaited = world.w.startCoroutine(world.w.wait(0.5f));
        for (const char* name : {"a", "b", "c"})
            world.w.startCoroutine(world.w.awaitIt(name));
        if (stopped)
            world.engine().scheduler().stop(world.w.awaited);
        else
            world.frames(31);
        EXPECT_EQ(world.w.steps, (std::vector<std::string>{"a", "b", "c"}));
    }
}

TEST(Scheduler, StoppingAComponentsSequencesAlsoStopsWhatStoppingThemStarted) {
    WaiterWorld world;
    world.w.awaited = world.w.startCoroutine(world.w.wait(1.f));
    world.w.startCoroutine(world.w.restartWhenItEnds());
    // Stopping the awaited one first resumes its waiter, which starts a new sequence of the same component;
    // that one is stopped in the same call.
    world.w.stopAllCoroutines();
    EXPECT_EQ(world.w.steps, (std::vector<std::string>{"restarted"}));
    EXPECT_EQ(world.engine().scheduler().runningCount(), 0u);
}

}  // namespace
}  // namespace hunt
