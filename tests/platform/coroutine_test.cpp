// Timed sequences: how each kind of wait runs against the clocks, and what stops a sequence.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ads/simulated_network.h"
#include "platform/consent/simulated_consent.h"
#include "support/world.h"

namespace hunt {
namespace {

using test::World;

// A component whose sequences record their progress, so tests can see exactly when each step ran.
class Runner : public Component {
  public:
    std::vector<std::string> steps;
    // A probe for frame lifetime: this member is one owner, and a running forever() holds another,
    // so the use count tells whether its frame still exists.
    std::shared_ptr<int> localsAlive = std::make_shared<int>(0);

    Coroutine scaled(float seconds) {
        steps.push_back("scaled:begin");
        co_await WaitForSeconds{seconds};
        steps.push_back("scaled:end");
    }
    Coroutine realtime(float seconds) {
        steps.push_back("real:begin");
        co_await WaitForSecondsRealtime{seconds};
        steps.push_back("real:end");
    }
    Coroutine forever() {
        // A local with a destructor, to see the frame destroyed when the sequence stops.
        std::shared_ptr<int> local = localsAlive;
        // Has no exit of its own, so the sequence ends only when something stops it.
        while (true) {
            steps.push_back("tick");
            co_await NextFrame{};
        }
    }
    Coroutine child() {
        steps.push_back("child:begin");
        co_await WaitForSeconds{1.f};
        steps.push_back("child:end");
    }
    Coroutine parent() {
        steps.push_back("parent:begin");
        // The child is awaited directly, without startCoroutine, so it runs as part of this
        // sequence.
        co_await child();
        steps.push_back("parent:end");
    }
    Coroutine immediate() {
        steps.push_back("immediate");
        // Makes the function a coroutine although it never waits.
        co_return;
    }
};

// Deriving from World has the base built before the members, which host and runner need because
// their initialisers create objects in it.
struct RunnerWorld : World {
    GameObject& host = object("Runner");
    Runner& runner = host.addComponent<Runner>();
};

TEST(Coroutine, StartRunsToTheFirstWaitAtOnce) {
    RunnerWorld w;
    // No frame has run when the steps are checked, so the first one can only come from inside
    // startCoroutine.
    const CoroutineHandle h = w.runner.startCoroutine(w.runner.scaled(1.f));
    EXPECT_EQ(w.runner.steps, std::vector<std::string>{"scaled:begin"});
    EXPECT_TRUE(w.engine().scheduler().isRunning(h));
    // A sequence that never waits is over before start returns.
    EXPECT_FALSE(w.runner.startCoroutine(w.runner.immediate()));
}

TEST(Coroutine, ScaledWaitStandsStillAtTimeScaleZeroWhileRealTimeGoesOn) {
    RunnerWorld w;
    w.runner.startCoroutine(w.runner.scaled(1.f));
    w.runner.startCoroutine(w.runner.realtime(1.f));
    // Set after both sequences have begun but before any frame, so the scaled one gets no time at
    // all during the next 3 s.
    w.time().timeScale = 0.f;
    w.seconds(3.0);
    EXPECT_EQ(w.runner.steps, (std::vector<std::string>{"scaled:begin", "real:begin", "real:end"}));
    EXPECT_DOUBLE_EQ(w.time().time, 0.0);

    w.time().timeScale = 1.f;
    // The frozen 3 s count for nothing: the scaled wait is still short at 0.9 s and over by 1.1 s.
    w.seconds(0.9);
    EXPECT_EQ(w.runner.steps.size(), 3u) << "only 0.9 s of scaled time so far";
    w.seconds(0.2);
    EXPECT_EQ(w.runner.steps.back(), "scaled:end");
}

TEST(Coroutine, ScaledWaitEndsOnTheFirstFrameAtOrAfterItsDueTime) {
    RunnerWorld w;
    w.frames(1);
    w.runner.startCoroutine(w.runner.scaled(0.05f));  // three frames of 1/60 s
    // The start is at 1/60 s, so the due time is 4/60 s and the end is expected on the third frame
    // from here.
    const double due = w.time().time + 0.05;
    while (w.runner.steps.back() != "scaled:end") {
        w.frames(1);
        if (w.runner.steps.back() != "scaled:end") {
            // Any frame that did not end the wait must lie before the due time, which catches an
            // end that comes late.
            EXPECT_LT(w.time().time, due);
        }
    }
    // The small allowance covers rounding, since due is a sum while the clock is a frame count
    // over 60.
    EXPECT_GE(w.time().time + 1e-9, due);
    EXPECT_LT(w.time().time, due + 1.0 / 60.0);
}

TEST(Coroutine, EveryWaitLastsAtLeastUntilTheNextFrame) {
    RunnerWorld w;
    w.runner.startCoroutine(w.runner.scaled(0.f));
    // Even a wait of zero suspends: only the begin step is there until a frame runs.
    EXPECT_EQ(w.runner.steps.size(), 1u);
    w.frames(1);
    EXPECT_EQ(w.runner.steps.back(), "scaled:end");
}

TEST(Coroutine, NestedSequenceResumesItsParentWhenItEnds) {
    RunnerWorld w;
    w.runner.startCoroutine(w.runner.parent());
    // Both begin steps appear within the start call, because awaiting the child runs it at once to
    // its own first wait.
    EXPECT_EQ(w.runner.steps, (std::vector<std::string>{"parent:begin", "child:begin"}));
    w.seconds(1.1);
    EXPECT_EQ(w.runner.steps,
              (std::vector<std::string>{"parent:begin", "child:begin", "child:end", "parent:end"}));
    EXPECT_EQ(w.engine().scheduler().runningCount(), 0u);
}

TEST(Coroutine, StoppingDestroysTheFrameAndItsLocals) {
    RunnerWorld w;
    const CoroutineHandle h = w.runner.startCoroutine(w.runner.forever());
    w.frames(3);
    // Two owners: the runner's member and the local inside the suspended frame.
    EXPECT_EQ(w.runner.localsAlive.use_count(), 2);
    w.runner.stopCoroutine(h);
    EXPECT_EQ(w.runner.localsAlive.use_count(), 1);
    const auto ticks = w.runner.steps.size();
    w.frames(3);
    EXPECT_EQ(w.runner.steps.size(), ticks);
    w.runner.stopCoroutine(h);  // a stale handle is harmless
}

// What stops a running sequence, and what does not.
TEST(Coroutine, StoppedByDeactivationAndDestructionButNotByDisabling) {
    struct Case {
        const char* name;
        std::function<void(RunnerWorld&)> act;
        bool stops;
    };
    const std::vector<Case> cases = {
        {"disable the component", [](RunnerWorld& w) { w.runner.setEnabled(false); }, false},
        {"deactivate the object", [](RunnerWorld& w) { w.host.setActive(false); }, true},
        {"deactivate a parent",
         [](RunnerWorld& w) {
             // The host's own active flag is not touched; it becomes inactive only through its new
             // parent.
             GameObject& parent = w.object("Parent");
             w.host.transform().setParent(&parent.transform());
             parent.setActive(false);
         },
         true},
        {"destroy the object", [](RunnerWorld& w) { w.engine().destroy(w.host); }, true},
        {"stop all", [](RunnerWorld& w) { w.runner.stopAllCoroutines(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerWorld w;
        // A copy of the pointer keeps the count readable after the case that destroys the runner
        // along with its member.
        auto alive = w.runner.localsAlive;
        w.runner.startCoroutine(w.runner.forever());
        w.frames(1);
        // Three owners at this point: the runner's member, this test and the running sequence.
        // Stopping drops the count to 2, and destroying the object lowers it further, so a
        // less-than comparison serves every stopping case.
        const long running = alive.use_count();
        c.act(w);
        w.frames(2);
        EXPECT_EQ(alive.use_count() < running, c.stops);
    }
}

TEST(Coroutine, CannotStartOnAnInactiveObject) {
    RunnerWorld w;
    w.host.setActive(false);
    // Calling scaled() only creates the sequence; its body runs once started, so a refused start
    // gives an empty handle and records no step.
    EXPECT_FALSE(w.runner.startCoroutine(w.runner.scaled(1.f)));
    EXPECT_TRUE(w.log().contains("inactive"));
    EXPECT_TRUE(w.runner.steps.empty());
}

// A sequence that deactivates its own object stops itself safely after it suspends.
class SelfStopper : public Component {
  public:
    int after = 0;
    Coroutine run() {
        co_await NextFrame{};
        // The sequence is executing its own frame here, so that frame cannot be freed yet. The
        // next line still runs, and the end comes at the wait after it.
        gameObject().setActive(false);
        ++after;
        co_await NextFrame{};
        ++after;
    }
};

TEST(Coroutine, SequenceDeactivatingItsOwnObjectEndsCleanly) {
    World w;
    auto& s = w.object("Self").addComponent<SelfStopper>();
    s.startCoroutine(s.run());
    w.frames(4);
    // One increment for the line right after the deactivation; 2 would mean the sequence was
    // resumed on the inactive object.
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(w.engine().scheduler().runningCount(), 0u);
}

TEST(Invoke, RunsAfterItsDelayAndIsCancelledByNameOrByDestruction) {
    RunnerWorld w;
    int fired = 0;
    w.runner.invoke("LoadMenu", 1.f, [&] { ++fired; });
    // Adds 10 rather than 1, so the total would show if this cancelled call ran after all.
    w.runner.invoke("Other", 1.f, [&] { fired += 10; });
    EXPECT_TRUE(w.runner.isInvoking("LoadMenu"));
    w.runner.cancelInvoke("Other");
    w.seconds(0.9);
    EXPECT_EQ(fired, 0);
    w.seconds(0.2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(w.runner.isInvoking("LoadMenu"));

    w.runner.invoke("LoadMenu", 1.f, [&] { ++fired; });
    w.runner.setEnabled(false);  // disabling does not cancel
    w.seconds(1.1);
    EXPECT_EQ(fired, 2);

    // Destroying the object cancels the pending call, so the count must stay at 2 well past its
    // due time.
    w.runner.invoke("LoadMenu", 1.f, [&] { ++fired; });
    w.engine().destroy(w.host);
    w.seconds(2.0);
    EXPECT_EQ(fired, 2);
}

TEST(Time, ClocksAdvanceByTheFixedStepAndTheCapHoldsInEveryMode) {
    World w;
    // At half speed, 60 frames make 1 s of real time but 0.5 s of game time.
    w.time().timeScale = 0.5f;
    w.frames(60);
    // Derived from the frame count, not summed: exact.
    EXPECT_EQ(w.time().realtimeSinceStartup, 1.0);
    EXPECT_EQ(w.time().time, 0.5);
    EXPECT_NEAR(w.time().deltaTime, 0.5f / 60.f, 1e-7);
    EXPECT_NEAR(w.time().unscaledDeltaTime, 1.f / 60.f, 1e-7);
    EXPECT_NEAR(w.time().smoothDeltaTime, 0.5f / 60.f, 1e-6);
    EXPECT_EQ(w.time().frameCount, 60u);

    Time t;
    // One step is capped at a third of a second, so both the delta and the game time read 1/3
    // instead of 5.
    t.advance(5.0);  // one very slow frame
    EXPECT_NEAR(t.unscaledDeltaTime, 1.f / 3.f, 1e-6);
    EXPECT_NEAR(t.time, 1.0 / 3.0, 1e-9);
}

TEST(Time, ReadingsStayExactOverAnHourAndFrameCountsReadAsTheirSeconds) {
    Time t;
    for (std::uint64_t frame = 1; frame <= 60u * 3600u; ++frame) {
        t.advanceTicks(1);
        // Every reading is the count of frames over 60, correctly rounded: 300 frames read 5, not 4.999...
        if (t.realtimeSinceStartup != static_cast<double>(frame) / 60.0) {
            ADD_FAILURE() << "frame " << frame << " reads " << t.realtimeSinceStartup;
            // Stops at the first bad frame, as an early error would otherwise be reported up to
            // 216000 times.
            break;
        }
    }
    EXPECT_EQ(t.realtimeSinceStartup, 3600.0);
    EXPECT_EQ(t.time, 3600.0);
    t.markLevelLoad();
    t.timeScale = 0.f;
    // A tick at scale 0 moves real time only.
    t.advanceTicks(1);
    EXPECT_EQ(t.time, 3600.0);
    t.timeScale = 1.f;
    for (int i = 0; i < 90; ++i)
        t.advanceTicks(1);
    // 90 ticks over 60 make 1.5 s. The frozen tick is missing here but counted among the 91 of
    // real time below.
    EXPECT_EQ(t.timeSinceLevelLoad, 1.5);
    EXPECT_EQ(t.realtimeSinceStartup, 3600.0 + 91.0 / 60.0);
}

// A wait of exactly six frames, given as a float (0.1f is a little more than 0.1), ends on the sixth frame
// for a scaled and a real-time sequence, a delayed invocation, the ads network and the consent service alike.
TEST(Time, DueTimesAreComparedOneWayEverywhere) {
    RunnerWorld w;
    SimulatedAdsNetwork network(w.engine());
    SimulatedConsent consent(w.engine(), ConsentConfig{.latencySeconds = 0.1f});
    // Set before the load below, so the ad request runs with the same latency as the other waits.
    network.behaviour(AdFormat::Interstitial).latencySeconds = 0.1f;
    // Starting one frame in means that ends are counted from a nonzero clock, which is why start
    // is subtracted.
    w.frames(1);
    const std::uint64_t start = w.time().frameCount;
    std::vector<std::pair<std::string, std::uint64_t>> ended;
    // Notes who ended and how many frames after the common start.
    const auto at = [&](const char* what) { ended.emplace_back(what, w.time().frameCount - start); };
    w.runner.startCoroutine(w.runner.scaled(0.1f));
    w.runner.startCoroutine(w.runner.realtime(0.1f));
    w.runner.invoke("Due", 0.1f, [&] { at("invocation"); });
    InterstitialAd::load("unit", {},
                         [&](std::shared_ptr<InterstitialAd>, const LoadAdError*) { at("network"); });
    ConsentInformation::update({}, [&](const FormError*) { at("consent"); });
    // Ten frames leave room past the sixth, so a late end shows up with its wrong frame number
    // instead of being absent.
    for (int i = 0; i < 10; ++i) {
        // The two sequences only record steps, so those added during this one frame are picked out
        // and stamped with its number.
        const std::size_t steps = w.runner.steps.size();
        w.frames(1);
        for (std::size_t k = steps; k < w.runner.steps.size(); ++k)
            if (w.runner.steps[k].ends_with(":end")) at(w.runner.steps[k].c_str());
    }
    // Two sequences, the invocation, the network and the consent service, each ending exactly
    // once.
    ASSERT_EQ(ended.size(), 5u);
    for (const auto& [what, frames] : ended)
        EXPECT_EQ(frames, 6u) << what;
}

TEST(Time, RealTimeModeFollowsTheWallClock) {
    World w(EngineConfig{.realtime = true});
    // The steady clock never jumps when the system time is changed, so it can serve as the
    // reference.
    const auto start = std::chrono::steady_clock::now();
    w.frames(6);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Six frames at 1/60 s sleep through at least five steps of wall time; the clocks measure what passed.
    EXPECT_GE(wall, 5.0 / 60.0);
    EXPECT_NEAR(w.time().realtimeSinceStartup, wall, 0.05);
}

}  // namespace
}  // namespace hunt
