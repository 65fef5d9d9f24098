// The three waypoint walkers on real baked ground: the wandering walker with its waits, the lion with its
// straight-line reach and 2 s stands, and the body sent on round its list one call at a time.

#include <gtest/gtest.h>

#include <vector>

#include "wildlife/ai_character_nav_mesh.h"
#include "wildlife/hit_body.h"
#include "wildlife/lion_ai.h"
#include "wildlife_world.h"

namespace hunt::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

using WaypointWalkersTest = WildlifeTest;

TEST_F(WaypointWalkersTest, WalkerAlternatesBetweenTwoWaypointsWaitingAtEach) {
    const Vec3 a{-6.f, 0.f, 0.f}, b{6.f, 0.f, 0.f};
    NavMeshAgent& agent = animal("Walker", a);
    agent.stoppingDistance = 0.3f;
    AICharacterNavMesh& walker = agent.gameObject().addComponent<AICharacterNavMesh>();
    walker.waypoints = {Ref<GameObject>(waypoint("A", a)), Ref<GameObject>(waypoint("B", b))};
    walker.currentWaypointIndex = 1;  // the editor's first target
    walker.waitTimeAtWaypoint = 1.5f;

    // Each time the walker gets a new destination, how long it had been standing at the last one.
    struct Leg {
        Vec3 to;
        double arrivedAt;
        double leftAt;
    };
    std::vector<Leg> legs;
    double arrivedAt = -1.0;
    Vec3 lastDestination{1e9f};
    for (int frame = 0; frame < 60 * 24 && legs.size() < 5; ++frame) {
        w->frames(1);
        const double now = w->time().time;
        if (agent.destination() != lastDestination) {
            legs.push_back({agent.destination(), arrivedAt, now});
            lastDestination = agent.destination();
            arrivedAt = -1.0;
        } else if (arrivedAt < 0 && !agent.pathPending() &&
                   agent.remainingDistance() <= agent.stoppingDistance) {
            arrivedAt = now;
        }
    }
    ASSERT_EQ(legs.size(), 5u);
    for (std::size_t i = 0; i < legs.size(); ++i) {
        SCOPED_TRACE("leg " + std::to_string(i));
        // B first (the editor's index), then A, B, A, B.
        EXPECT_LT(flatDistance(legs[i].to, i % 2 == 0 ? b : a), 0.05f);
        if (i == 0) continue;
        EXPECT_GE(legs[i].arrivedAt, 0.0);
        EXPECT_NEAR(legs[i].leftAt - legs[i].arrivedAt, walker.waitTimeAtWaypoint, 2 * kFrame);
        EXPECT_LE(flatDistance(agent.transform().position(), legs.back().to), 12.5f);
    }
}

TEST_F(WaypointWalkersTest, WalkerHeadsForTheEditorsWaypointFirstAndKeepsToItUntilThere) {
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE("editor index " + std::to_string(index));
        fresh();
        const std::vector<Vec3> spots = {{8.f, 0.f, 14.f}, {-8.f, 0.f, 14.f}, {0.f, 0.f, 16.f}};
        NavMeshAgent& agent = animal("Walker", {0.f, 0.f, 0.f}, 1.f);
        AICharacterNavMesh& walker = agent.gameObject().addComponent<AICharacterNavMesh>();
        for (std::size_t i = 0; i < spots.size(); ++i)
            walker.waypoints.emplace_back(waypoint("W" + std::to_string(i), spots[i]));
        walker.currentWaypointIndex = index;
        w->seconds(5.0);  // well past the 2 s wait, far from the goal
        EXPECT_EQ(walker.currentWaypointIndex, index);
        EXPECT_LT(flatDistance(agent.destination(), spots[static_cast<std::size_t>(index)]), 0.05f);
        EXPECT_GT(flatDistance(agent.transform().position(), agent.destination()), 5.f);
    }
}

TEST_F(WaypointWalkersTest, WalkerStandingOnItsFirstWaypointArrivesOnlyOnceThePathIsPlanned) {
    // Its first check, in its start, sees a pending path: that frame does not count. The crowd plans the
    // path in the same frame, so the arrival counts on the second frame and the wait runs from there. The
    // wait is half a frame off the frame grid, so that one frame more or less cannot hide in rounding.
    NavMeshAgent& agent = animal("Walker", {-6.f, 0.f, 0.f});
    agent.stoppingDistance = 0.3f;
    w->frames(1);  // settled on the mesh
    AICharacterNavMesh& walker = agent.gameObject().addComponent<AICharacterNavMesh>();
    walker.waypoints = {Ref<GameObject>(waypoint("Here", agent.transform().position())),
                        Ref<GameObject>(waypoint("There", {6.f, 0.f, 0.f}))};
    walker.waitTimeAtWaypoint = 1.5f + 0.5f / 60.f;
    const double startedAt = w->time().time + kFrame;
    double leftAt = -1.0;
    for (int frame = 0; frame < 200 && leftAt < 0; ++frame) {
        w->frames(1);
        if (walker.currentWaypointIndex == 1) leftAt = w->time().time;
    }
    // Start on frame 1, arrival on frame 2, the wait's end on the first frame after 1.508 s more: frame 93.
    EXPECT_NEAR(leftAt - startedAt, 92.0 / 60.0, 1e-3);
}

TEST_F(WaypointWalkersTest, WalkerWithOneWaypointStaysThereRoundAfterRound) {
    NavMeshAgent& agent = animal("Walker", {-4.f, 0.f, 0.f});
    agent.stoppingDistance = 0.3f;
    AICharacterNavMesh& walker = agent.gameObject().addComponent<AICharacterNavMesh>();
    walker.waypoints.emplace_back(waypoint("Only", {4.f, 0.f, 0.f}));
    w->seconds(12.0);  // several rounds of walking there and waiting
    EXPECT_EQ(walker.currentWaypointIndex, 0);
    EXPECT_LT(flatDistance(agent.transform().position(), {4.f, 0.f, 0.f}), 0.5f);
    EXPECT_TRUE(w->log().entries().empty());
}

TEST_F(WaypointWalkersTest, LionWithOneWaypointStandsInTwoSecondRounds) {
    NavMeshAgent& agent = animal("Lion", {-5.f, 0.f, 0.f});
    LionAI& lion = agent.gameObject().addComponent<LionAI>();
    lion.waypoints.emplace_back(waypoint("Rock", {5.f, 0.f, 0.f}));

    double arrivedAt = -1.0;
    std::vector<double> rounds;  // when the lion chose its waypoint again, standing
    for (int frame = 0; frame < 60 * 12; ++frame) {
        w->frames(1);
        if (arrivedAt < 0 && lion.hasReachedWaypoint) {
            arrivedAt = w->time().time;
            EXPECT_LE(glm::distance(agent.transform().position(), Vec3{5.f, 0.f, 0.f}), lion.reachDistance);
            EXPECT_TRUE(agent.isStopped);
        }
        // A fresh order leaves the path pending until the crowd's next step.
        if (arrivedAt >= 0 && agent.pathPending()) rounds.push_back(w->time().time);
        EXPECT_LE(w->engine().scheduler().runningCount(), 1u) << "one check at a time";
    }
    ASSERT_GE(arrivedAt, 0.0);
    ASSERT_GE(rounds.size(), 3u);
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        EXPECT_NEAR(rounds[i] - arrivedAt, LionAI::kStandSeconds * static_cast<double>(i + 1), 2 * kFrame);
    }
    EXPECT_TRUE(lion.hasReachedWaypoint);
    EXPECT_TRUE(agent.isStopped);
}

TEST_F(WaypointWalkersTest, LionCountsArrivalAsTheCrowFliesEvenAcrossAWall) {
    struct Case {
        float reachDistance;
        bool reachedAtOnce;
    };
    for (const Case c : {Case{1.5f, true}, Case{1.3f, false}}) {
        SCOPED_TRACE("reach " + std::to_string(c.reachDistance));
        fresh(true);
        NavMeshAgent& agent = animal("Lion", {-0.8f, 0.f, 0.f});
        w->frames(1);  // settled on the mesh, beside the wall
        const Vec3 start = agent.transform().position();
        ASSERT_LT(start.x, -0.1f);
        LionAI& lion = agent.gameObject().addComponent<LionAI>();
        lion.reachDistance = c.reachDistance;
        // 1.4 m away on the far side: walking there means going round the 16 m wall.
        lion.waypoints.emplace_back(waypoint("Beyond", start + Vec3{1.4f, 0.f, 0.f}));
        w->seconds(1.0);
        EXPECT_EQ(lion.hasReachedWaypoint, c.reachedAtOnce);
        EXPECT_EQ(flatDistance(agent.transform().position(), start) < 0.05f, c.reachedAtOnce);
    }
}

TEST_F(WaypointWalkersTest, HitBodySendsItsAgentRoundTheListOneCallAtATime) {
    const std::vector<Vec3> spots = {{5.f, 0.f, 0.f}, {0.f, 0.f, 5.f}, {-5.f, 0.f, 0.f}};
    for (const bool gathered : {false, true}) {
        SCOPED_TRACE(gathered ? "waypoints gathered by tag" : "waypoints from the editor");
        fresh();
        NavMeshAgent& agent = animal("Body", {0.f, 0.f, -5.f});
        HitBody& body = agent.gameObject().addComponent<HitBody>();
        body.navAgent = Ref<NavMeshAgent>(agent);
        w->object("Not a waypoint").transform().setPosition({9.f, 0.f, 9.f});
        for (std::size_t i = 0; i < spots.size(); ++i) {
            GameObject& o = waypoint("W" + std::to_string(i), spots[i]);
            if (!gathered) body.waypoints.emplace_back(o);
        }
        w->frames(1);
        ASSERT_EQ(body.waypoints.size(), 3u);
        EXPECT_LT(flatDistance(agent.destination(), spots[0]), 0.05f);
        for (int call : {1, 2, 0}) {
            body.MoveToNextWaypoint();
            EXPECT_LT(flatDistance(agent.destination(), spots[static_cast<std::size_t>(call)]), 0.05f);
        }
        EXPECT_EQ(body.currentWaypointIndex, 1);
    }
}

TEST_F(WaypointWalkersTest, WalkersWithoutWaypointsSayWhatIsMissingAndStayPut) {
    struct Case {
        const char* name;
        void (*add)(GameObject&);
        LogLevel level;
        const char* message;  // empty: nothing logged
    };
    const Case cases[] = {
        {"AICharacterNavMesh", [](GameObject& o) { o.addComponent<AICharacterNavMesh>(); }, LogLevel::Warning,
         "No waypoints assigned for the AI character."},
        {"LionAI", [](GameObject& o) { o.addComponent<LionAI>(); }, LogLevel::Error,
         "Waypoints not set or empty for LionAI script."},
        {"HitBody (no tagged objects)",
         [](GameObject& o) {
             o.addComponent<HitBody>().navAgent = Ref<NavMeshAgent>(o.getComponent<NavMeshAgent>());
         },
         LogLevel::Info, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        NavMeshAgent& agent = animal("Idle", {2.f, 0.f, 2.f});
        c.add(agent.gameObject());
        w->seconds(3.0);
        EXPECT_FALSE(agent.hasPath());
        if (*c.message) {
            ASSERT_EQ(w->log().entries().size(), 1u);
            EXPECT_EQ(w->log().entries()[0].level, c.level);
            EXPECT_EQ(w->log().entries()[0].message, c.message);
        } else {
            EXPECT_TRUE(w->log().entries().empty());
        }
    }
}

}  // namespace
}  // namespace hunt::test
