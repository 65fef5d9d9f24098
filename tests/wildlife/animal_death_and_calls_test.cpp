// The lion's death (its body swap and the end of its walk) and the elephant's repeated call.

#include <gtest/gtest.h>

#include <vector>

#include "platform/kit.h"
#include "wildlife/elephant_sound_player.h"
#include "wildlife/lion_ai.h"
#include "wildlife/lion_death_handler.h"
#include "wildlife_world.h"

namespace hunt::test {
namespace {

// Puts a lion or an elephant into a world, steps it frame by frame and checks the effects of a
// death or the times of a repeated call. The lion's root carries the health, the agent and the
// death handler, with the two bodies as its children; tests change the hit points and then look at
// the bodies, the agent and the handler together. The elephant's calls are found by watching its
// source's play count after each frame. Table tests rebuild the world for each row, so pointers
// from one row are dead in the next.
constexpr double kFrame = 1.0 / 60.0;

class LionDeathTest : public WildlifeTest {
  protected:
    struct Lion {
        GameObject* root;
        GameObject* running;
        GameObject* death;
        CreatureHealth* health;
        NavMeshAgent* agent;
        LionDeathHandler* handler;
    };
    // Both bodies are left active and the handler is fully wired, so tests can break or change a
    // reference before the first frame. The root doubles as the object on which the handler looks
    // for the agent.
    Lion lion(float hitPoints) {
        NavMeshAgent& agent = animal("Lion", {0.f, 0.f, 0.f});
        GameObject& root = agent.gameObject();
        GameObject& running = w->object("Running Body", &root.transform());
        GameObject& death = w->object("Death Body", &root.transform());
        CreatureHealth& health = root.addComponent<CreatureHealth>();
        health.hitPoints = hitPoints;
        LionDeathHandler& h = root.addComponent<LionDeathHandler>();
        h.runningAnimationBody = Ref<GameObject>(running);
        h.deathAnimationBody = Ref<GameObject>(death);
        h.creatureHealth = Ref<CreatureHealth>(health);
        h.navAgentObject = Ref<GameObject>(root);
        return {&root, &running, &death, &health, &agent, &h};
    }
    // All four effects must hold at once, so a death that swaps the bodies but leaves the agent or
    // the handler running does not count.
    static bool isDead(const Lion& l) {
        return !l.running->activeSelf() && l.death->activeSelf() && !l.agent->enabled() &&
               !l.handler->enabled();
    }
};

TEST_F(LionDeathTest, ALionWithNoHitPointsAtTheFirstFrameDiesOnThatFrame) {
    const Lion l = lion(0.f);
    EXPECT_TRUE(l.death->activeSelf());  // as the scene left it, before the handler starts
    w->frames(1);
    EXPECT_TRUE(isDead(l));
}

TEST_F(LionDeathTest, ALiveLionShowsItsRunningBodyAndDiesOnceWhenHitPointsGoNegative) {
    const Lion l = lion(50.f);
    // Hidden by hand first, so that seeing it active later proves the handler switched it on.
    l.running->setActive(false);
    w->frames(3);
    EXPECT_TRUE(l.running->activeSelf());
    EXPECT_FALSE(l.death->activeSelf());
    EXPECT_TRUE(l.agent->enabled());

    // Overshoots zero on purpose: 50 - 80 is below it, and a check for exactly zero would leave
    // the lion alive.
    l.health->ApplyDamage(80.f);  // to -30
    w->frames(1);
    ASSERT_TRUE(isDead(l));
    // Once only: a body put back by hand stays, later damage changes nothing.
    l.running->setActive(true);
    l.health->hitPoints = -100.f;
    w->frames(10);
    EXPECT_TRUE(l.running->activeSelf());
    EXPECT_FALSE(l.handler->enabled());
}

TEST_F(LionDeathTest, AWalkingLionStopsWhereItFallsAndItsWalkAsksNothingMore) {
    const Lion l = lion(100.f);
    LionAI& walk = l.root->addComponent<LionAI>();
    // Must be set before the first frame, because the walk checks its list at start and logs an
    // error when it is empty.
    walk.waypoints = {Ref<GameObject>(waypoint("East", {10.f, 0.f, 0.f})),
                      Ref<GameObject>(waypoint("West", {-10.f, 0.f, 0.f}))};
    w->seconds(1.0);
    const Vec3 walking = l.root->transform().position();
    // At 4 m/s, reached after 0.2 s, one second covers at most about 3.6 m. More than 1 m proves
    // the lion was really walking before it died.
    EXPECT_GT(glm::length(flat(walking)), 1.f);
    l.health->Kill();
    w->frames(1);
    ASSERT_TRUE(isDead(l));
    const Vec3 fell = l.root->transform().position();
    w->seconds(10.0);  // long enough for any stand at a waypoint to end and a new draw to come
    EXPECT_LT(glm::distance(l.root->transform().position(), fell), 0.01f);
    // The log covers the whole run, so a complaint from the walk about its disabled agent would
    // show here.
    EXPECT_TRUE(w->log().entries().empty());
}

TEST_F(LionDeathTest, MissingReferencesAreLoggedAtStartAndTheBodiesStillSwap) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. The spare object
        // has no agent, which one row relies on.
        void (*breakIt)(LionDeathHandler&, GameObject& spare);
        const char* message;  // empty: nothing logged
        bool diesOfItsHitPoints;
    };
    const Case cases[] = {
        {"no creature health", [](LionDeathHandler& h, GameObject&) { h.creatureHealth = nullptr; },
         "CreatureHealth component is not assigned to the LionDeathHandler.", false},
        {"no agent object", [](LionDeathHandler& h, GameObject&) { h.navAgentObject = nullptr; },
         "NavMeshAgent object is not assigned to the LionDeathHandler.", true},
        {"no agent on the object",
         [](LionDeathHandler& h, GameObject& spare) { h.navAgentObject = Ref<GameObject>(spare); },
         "No NavMeshAgent found on the assigned object Spare.", true},
        {"no bodies",
         [](LionDeathHandler& h, GameObject&) {
             h.runningAnimationBody = nullptr;
             h.deathAnimationBody = nullptr;
         },
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // With zero hit points the lion dies as soon as its health can be read, so one run shows
        // both the message and the death.
        const Lion l = lion(0.f);
        // Comes after the wiring but before the first frame, so the handler meets the broken
        // reference when it starts.
        c.breakIt(*l.handler, w->object("Spare"));
        w->frames(2);
        if (*c.message) {
            // Two frames have run, so exactly one entry also means the message is not repeated
            // each frame.
            ASSERT_EQ(w->log().entries().size(), 1u);
            EXPECT_EQ(w->log().entries()[0].level, LogLevel::Error);
            EXPECT_EQ(w->log().entries()[0].message, c.message);
        } else {
            EXPECT_TRUE(w->log().entries().empty());
        }
        // Without a health reference nothing tells the handler that the lion is dead, so in that
        // row it stays enabled.
        EXPECT_EQ(l.handler->enabled(), !c.diesOfItsHitPoints);
        if (!c.diesOfItsHitPoints) l.handler->TriggerDeath();  // called directly, it still swaps
        // In the row without bodies there is nothing to swap, so the check passes by default.
        const bool swapped =
            l.handler->runningAnimationBody ? !l.running->activeSelf() && l.death->activeSelf() : true;
        EXPECT_TRUE(swapped);
        // The agent stops only when the handler found it.
        EXPECT_EQ(l.agent->enabled(), static_cast<bool>(!l.handler->navAgent));
    }
}

class ElephantCallTest : public WildlifeTest {
  protected:
    AudioSource* call = nullptr;
    ElephantSoundPlayer* player = nullptr;

    // The call's source lives on an object of its own, so it outlives the player in the destruction case.
    void elephant(float minInterval, float maxInterval, float clipSeconds = 1.f) {
        GameObject& voice = w->object("Trumpet");
        call = &voice.addComponent<AudioSource>();
        call->clip = AudioClip{"Elephant call", clipSeconds};
        player = &w->object("Elephant").addComponent<ElephantSoundPlayer>();
        player->elephantSound = Ref<AudioSource>(*call);
        player->minInterval = minInterval;
        player->maxInterval = maxInterval;
    }
    // Game times at which the call started, over `seconds` of play.
    std::vector<double> calls(double seconds) {
        std::vector<double> at;
        // Starts from the current total, so only plays made during this run are listed.
        int seen = call->playCount();
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            w->frames(1);
            // Adds one entry for each play, so two plays in one frame give two equal times instead
            // of one being lost.
            for (; seen < call->playCount(); ++seen)
                at.push_back(w->time().time);
        }
        return at;
    }
};

TEST_F(ElephantCallTest, CallsComeBetweenTheIntervalsEndsAndALongCallIsRestarted) {
    struct Case {
        float minInterval, maxInterval;
    };
    for (const Case c : {Case{2.f, 3.f}, Case{2.5f, 2.5f}, Case{1.f, 4.f}}) {
        SCOPED_TRACE(std::to_string(c.minInterval) + " to " + std::to_string(c.maxInterval));
        fresh();
        elephant(c.minInterval, c.maxInterval, 10.f);  // a call far longer than the pause
        const std::vector<double> at = calls(30.0);
        // The slowest row pauses for at most 4 s and a frame, so 30 s holds at least eight calls,
        // the last near 28 s.
        ASSERT_GE(at.size(), 7u);
        EXPECT_LT(at[0], 2 * kFrame);  // the first at start
        for (std::size_t i = 1; i < at.size(); ++i) {
            SCOPED_TRACE("call " + std::to_string(i));
            const double gap = at[i] - at[i - 1];
            // A pause may not end early, so only rounding is forgiven here. It can end only on a
            // frame, so the upper bound gets one frame more: 2 to 3 s allows gaps up to about
            // 3.017 s.
            EXPECT_GE(gap, c.minInterval - 1e-6);
            EXPECT_LE(gap, c.maxInterval + kFrame + 1e-6);
        }
        EXPECT_TRUE(call->isPlaying());  // each call started over the one still sounding
    }
}

TEST_F(ElephantCallTest, EqualIntervalsGiveStrictlyPeriodicCalls) {
    elephant(0.5f, 0.5f);
    const std::vector<double> at = calls(10.0);
    ASSERT_GE(at.size(), 19u);
    // A pause of 0.5 s is 30 frames. A gap of 29 or 31 frames would be off by a whole frame, twice
    // the tolerance.
    for (std::size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 0.5, 1e-9 + kFrame / 2) << "call " << i;
}

TEST_F(ElephantCallTest, PausingHaltsTheCallsAndDestroyingTheElephantEndsThem) {
    elephant(2.f, 2.f);
    w->seconds(1.0);
    ASSERT_EQ(call->playCount(), 1);
    w->time().timeScale = 0.f;
    // Frames still run but game time stands still, so a pause counted in real time would end here
    // and add calls.
    w->seconds(10.0);
    EXPECT_EQ(call->playCount(), 1);
    w->time().timeScale = 1.f;
    // Game time now totals 2.1 s, just past the 2 s pause. A pause that began anew on resuming
    // would not have ended yet.
    w->seconds(1.1);
    EXPECT_EQ(call->playCount(), 2);

    w->engine().destroy(player->gameObject());
    w->seconds(10.0);
    EXPECT_EQ(call->playCount(), 2);
}

TEST_F(ElephantCallTest, WithoutASourceItWarnsOnceAndNeverCalls) {
    elephant(0.5f, 0.5f);
    // Cleared before the first frame, so the player starts without it, while the fixture's own
    // pointer can still read the play count.
    player->elephantSound = nullptr;
    // Ten intervals long, so a warning given at each missed call would show up as extra entries.
    w->seconds(5.0);
    EXPECT_EQ(call->playCount(), 0);
    ASSERT_EQ(w->log().entries().size(), 1u);
    EXPECT_EQ(w->log().entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(w->log().entries()[0].message, "No AudioSource assigned to the ElephantSoundPlayer.");
}

}  // namespace
}  // namespace hunt::test
