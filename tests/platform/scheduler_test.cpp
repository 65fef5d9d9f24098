// The scheduler's bookkeeping: handles that name a reused slot, several sequences awaiting one, stopping a
// component's sequences while stopping them starts more, and sequences that wait for a signal.
#include <gtest/gtest.h>

#include <cstdint>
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

// Two sequences that watch one value, one looking every frame and one waiting for its change, and a change
// made at one of the points of a frame where the game changes things.
class Watcher : public Component {
  public:
    enum class ChangeAt { Update, EarlierSequence, LaterSequence, Invocation };
    ChangeAt at = ChangeAt::Update;
    std::uint64_t changeFrame = 5;
    Watched<int> value = 0;
    std::uint64_t lookerSaw = 0;  // the frame each one first saw the value at 1
    std::uint64_t waiterSaw = 0;
    int waiterResumes = 0;

    void begin() {
        if (at == ChangeAt::EarlierSequence) startCoroutine(changeOnItsFrame());
        startCoroutine(looking());
        startCoroutine(waiting());
        if (at == ChangeAt::LaterSequence) startCoroutine(changeOnItsFrame());
    }

  protected:
    void update() override {
        if (frame() != changeFrame) return;
        if (at == ChangeAt::Update) value = 1;
        if (at == ChangeAt::Invocation) invoke("change", 0.f, [this] { value = 1; });
    }

  private:
    std::uint64_t frame() const { return engine().time().frameCount; }
    Coroutine changeOnItsFrame() {
        while (frame() < changeFrame)
            co_await NextFrame{};
        value = 1;
    }
    Coroutine looking() {
        for (;;) {
            if (value == 1 && lookerSaw == 0) lookerSaw = frame();
            co_await NextFrame{};
        }
    }
    Coroutine waiting() {
        for (;;) {
            ++waiterResumes;
            if (value == 1 && waiterSaw == 0) waiterSaw = frame();
            co_await value.changed();
        }
    }
};

TEST(Scheduler, ASequenceWaitingForAChangeResumesOnlyThenAndOnTheFrameThatLookingWouldHaveSeenIt) {
    using At = Watcher::ChangeAt;
    const struct {
        const char* name;
        At at;
        std::uint64_t seenOn;  // the change is made on frame 5
    } cases[] = {
        {"in an update, before the sequences", At::Update, 5},
        {"by a sequence that resumes before both", At::EarlierSequence, 5},
        {"by a sequence that resumes after both", At::LaterSequence, 6},
        {"in an invocation, after the sequences", At::Invocation, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Watcher& w = world.object("Watcher").addComponent<Watcher>();
        w.at = c.at;
        w.begin();
        world.frames(12);
        EXPECT_EQ(w.lookerSaw, c.seenOn);
        EXPECT_EQ(w.waiterSaw, c.seenOn);
        EXPECT_EQ(w.waiterResumes, 2) << "once when started, once for the change";
    }
}

TEST(Scheduler, ASignalWakesOnlyThoseStillWaitingOnIt) {
    struct Sleeper : Component {
        Signal a, b;
        std::vector<std::string> steps;
        Coroutine onA(std::string name) {
            co_await a;
            steps.push_back(name);
        }
        Coroutine aThenB() {
            co_await a;
            steps.push_back("a then");
            co_await b;
            steps.push_back("b");
        }
    };
    World world;
    Sleeper& s = world.object("Sleeper").addComponent<Sleeper>();
    const CoroutineHandle stopped = s.startCoroutine(s.onA("stopped"));
    s.startCoroutine(s.onA("woken"));
    s.startCoroutine(s.aThenB());
    world.engine().scheduler().stop(stopped);
    s.b.raise();  // nobody waits on b yet
    world.frames(3);
    EXPECT_TRUE(s.steps.empty()) << "nothing resumes before its signal";
    s.a.raise();
    world.frames(1);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"woken", "a then"}));
    // A second raise of a finds nobody: the third sequence waits on b now.
    s.a.raise();
    world.frames(3);
    EXPECT_EQ(s.steps.size(), 2u);
    s.b.raise();
    world.frames(1);
    EXPECT_EQ(s.steps.back(), "b");
    // Assigning a watched value its own bits is no change; -0 is not 0.
    Watched<float> v = 0.f;
    int woken = 0;
    struct Counter : Component {
        Coroutine count(Watched<float>& v, int& woken) {
            for (;;) {
                co_await v.changed();
                ++woken;
            }
        }
    };
    Counter& counter = world.object("Counter").addComponent<Counter>();
    counter.startCoroutine(counter.count(v, woken));
    for (const float x : {0.f, 0.f, -0.f, -0.f, 1.f}) {
        v = x;
        world.frames(1);
    }
    EXPECT_EQ(woken, 2);
}

}  // namespace
}  // namespace hunt
