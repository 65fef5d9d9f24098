// The navigation mesh and its agents as the game uses them: a bake from the content's walkable ground and
// obstacles, agents on Detour's crowd with their path state, and the nearest-mesh-point query.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "support/world.h"

namespace hunt {
namespace {

class NavigationTest : public ::testing::Test {
  public:
    // A 40 m square of ground with a wall across the middle: x from -0.5 to 0.5, z from -8 to 8.
    static void buildGround(Engine& engine) {
        GameObject& ground = engine.createObject("Ground");
        ground.transform().setPosition(Vec3{0.f, -0.5f, 0.f});
        Collider& g = ground.addComponent<Collider>();
        g.size = Vec3{40.f, 1.f, 40.f};
        g.navArea = Collider::NavArea::Walkable;
        GameObject& wall = engine.createObject("Wall");
        wall.transform().setPosition(Vec3{0.f, 1.f, 0.f});
        Collider& c = wall.addComponent<Collider>();
        c.size = Vec3{1.f, 2.f, 16.f};
        c.navArea = Collider::NavArea::NotWalkable;
    }

  protected:
    void SetUp() override {
        buildGround(w.engine());
        ASSERT_TRUE(w.engine().navigation().bake());
    }
    NavMeshAgent& agent(const std::string& name, Vec3 position) {
        GameObject& o = w.object(name);
        o.transform().setPosition(position);
        return o.addComponent<NavMeshAgent>();
    }

    test::World w;
};

TEST_F(NavigationTest, AgentGoesAroundAnObstacleAndStopsWithinItsStoppingDistance) {
    NavMeshAgent& a = agent("walker", {-6.f, 0.f, 0.f});
    a.speed = 4.f;
    a.stoppingDistance = 1.f;
    ASSERT_TRUE(a.isOnNavMesh());
    const Vec3 goal{6.f, 0.f, 0.f};
    EXPECT_FALSE(a.hasPath());
    EXPECT_FLOAT_EQ(a.remainingDistance(), 0.f);  // nothing to walk yet
    ASSERT_TRUE(a.setDestination(goal));
    EXPECT_TRUE(a.pathPending());

    bool crossedBehindTheWall = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        w.frames(1);
        const Vec3 p = a.transform().position();
        ASSERT_FALSE(std::abs(p.x) < 0.5f + a.radius * 0.5f && std::abs(p.z) < 8.f) << "through the wall";
        if (std::abs(p.x) < 0.1f) crossedBehindTheWall = std::abs(p.z) > 8.f;
        if (frame == 0) {
            EXPECT_FALSE(a.pathPending());  // planned by the first crowd step
            EXPECT_TRUE(a.hasPath());
            // The way round the wall (about 21 m) is far longer than the straight line (12 m).
            EXPECT_GT(a.remainingDistance(), 1.6f * glm::distance(p, goal));
        }
    }
    EXPECT_TRUE(crossedBehindTheWall);
    const Vec3 end = a.transform().position();
    EXPECT_LE(glm::distance(Vec3{end.x, 0.f, end.z}, goal), a.stoppingDistance + 0.1f);
    EXPECT_GT(glm::distance(Vec3{end.x, 0.f, end.z}, goal), a.stoppingDistance - 0.3f);  // stood off
    EXPECT_LE(a.remainingDistance(), a.stoppingDistance);
    EXPECT_TRUE(a.hasPath());
    EXPECT_LT(glm::length(a.velocity()), 0.05f);
    w.seconds(2.0);
    EXPECT_LT(glm::distance(a.transform().position(), end), 0.05f);  // stays arrived
    // Facing where it went.
    EXPECT_GT(glm::dot(a.transform().forward(), kForward * -1.f), -0.99f);
}

// Every order ends in bounded time: the agent gets within its stopping distance, or it gives up and says so.
TEST_F(NavigationTest, EveryOrderEndsInArrivalOrAGiveUpWithinSeconds) {
    struct Case {
        const char* name;
        float stoppingDistance;
        bool markTaken;  // another agent stands on the destination and will not budge
        bool arrives;
    };
    const Case cases[] = {
        {"no stopping distance: right onto the mark", 0.f, false, true},
        {"a small stopping distance", 0.3f, false, true},
        {"a wide stopping distance", 2.f, false, true},
        {"the mark is taken", 0.1f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        buildGround(world.engine());
        ASSERT_TRUE(world.engine().navigation().bake());
        const Vec3 goal{-8.f, 0.f, 10.f};
        if (c.markTaken) {
            GameObject& o = world.object("squatter");
            o.transform().setPosition(goal);
            NavMeshAgent& squatter = o.addComponent<NavMeshAgent>();
            ASSERT_TRUE(squatter.setDestination(goal));
            squatter.isStopped = true;
        }
        GameObject& o = world.object("walker");
        o.transform().setPosition(Vec3{-8.f, 0.f, -10.f});
        NavMeshAgent& a = o.addComponent<NavMeshAgent>();
        a.stoppingDistance = c.stoppingDistance;
        ASSERT_TRUE(a.setDestination(goal));
        int frame = 0;
        for (; frame < 60 * 15; ++frame) {
            world.frames(1);
            if (!a.pathPending() && a.remainingDistance() <= a.stoppingDistance) break;
        }
        ASSERT_LT(frame, 60 * 15) << "still under way";
        // 20 m at 3.5 m/s, and at most two seconds of standing before a give-up.
        EXPECT_LT(frame, 60 * 9);
        // It crosses the line walking, then stands.
        world.seconds(1.0);
        EXPECT_LT(glm::length(a.velocity()), 0.05f);
        const Vec3 p = a.transform().position();
        const float off = glm::distance(Vec3{p.x, 0.f, p.z}, Vec3{goal.x, 0.f, goal.z});
        if (c.arrives) {
            EXPECT_TRUE(a.hasPath());
            EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
            EXPECT_LE(off, c.stoppingDistance + 0.01f);
            // It walks up to the mark, not creeping at its edge: no more than the braking margin inside.
            EXPECT_GE(off, c.stoppingDistance - 0.15f);
        } else {
            EXPECT_FALSE(a.hasPath());
            EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathInvalid);
            EXPECT_GT(off, c.stoppingDistance);
            EXPECT_FLOAT_EQ(a.remainingDistance(), 0.f);
            // A new order clears the report.
            ASSERT_TRUE(a.setDestination(Vec3{-8.f, 0.f, -10.f}));
            EXPECT_NE(a.pathStatus(), NavMeshPathStatus::PathInvalid);
        }
    }
}

TEST_F(NavigationTest, AnAgentOffTheMeshSaysSoAndDoesNotMove) {
    NavMeshAgent& a = agent("stray", {60.f, 0.f, 60.f});
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.setDestination(Vec3{0.f, 0.f, 5.f}));
    EXPECT_TRUE(w.log().contains(
        "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh."));
    w.seconds(1.0);
    EXPECT_EQ(a.transform().position(), (Vec3{60.f, 0.f, 60.f}));
    EXPECT_FALSE(a.pathPending());
    EXPECT_FALSE(a.hasPath());

    // Hovering 3 m above the ground is off the mesh too; moved down next to it, it joins.
    NavMeshAgent& b = agent("hover", {-6.f, 3.f, 0.f});
    EXPECT_FALSE(b.isOnNavMesh());
    b.warp(Vec3{-6.f, 0.5f, 0.f});
    EXPECT_TRUE(b.isOnNavMesh());
    EXPECT_NEAR(b.transform().position().y, 0.f, 0.25f);
}

TEST_F(NavigationTest, ADisabledAgentNeitherMovesNorSteers) {
    NavMeshAgent& a = agent("walker", {-6.f, 0.f, -12.f});
    ASSERT_TRUE(a.setDestination(Vec3{6.f, 0.f, -12.f}));
    w.seconds(0.5);
    const Vec3 p = a.transform().position();
    EXPECT_GT(p.x, -6.f);
    a.setEnabled(false);
    EXPECT_FALSE(a.isOnNavMesh());
    w.seconds(1.0);
    EXPECT_EQ(a.transform().position(), p);
    // Re-enabled, it starts afresh where it stands: no path until it is given one.
    a.setEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    w.seconds(0.5);
    EXPECT_LT(glm::distance(a.transform().position(), p), 0.05f);

    // Stopped keeps the path and stands; resumed, it walks on.
    ASSERT_TRUE(a.setDestination(Vec3{6.f, 0.f, -12.f}));
    a.isStopped = true;
    w.seconds(0.5);
    EXPECT_LT(glm::distance(a.transform().position(), p), 0.05f);
    EXPECT_TRUE(a.hasPath());
    a.isStopped = false;
    w.seconds(0.5);
    EXPECT_GT(a.transform().position().x, p.x + 0.5f);
}

TEST_F(NavigationTest, MovingTheObjectByHandMovesTheAgent) {
    NavMeshAgent& a = agent("walker", {-6.f, 0.f, -12.f});
    ASSERT_TRUE(a.setDestination(Vec3{-6.f, 0.f, 12.f}));
    w.frames(2);
    a.transform().setPosition(Vec3{10.f, 0.f, -12.f});
    w.seconds(12.0);
    // It kept its order and went there from the new place, round the wall's far end.
    EXPECT_LT(glm::distance(a.transform().position(), Vec3{-6.f, a.transform().position().y, 12.f}), 0.5f);
}

TEST_F(NavigationTest, NearestMeshPointWithinADistance) {
    struct Case {
        const char* name;
        Vec3 source;
        float maxDistance;
        bool found;
    };
    const Case cases[] = {
        {"just above the ground", {5.f, 0.5f, 5.f}, 1.f, true},
        {"too high for the distance", {5.f, 3.f, 5.f}, 1.f, false},
        {"high but allowed far", {5.f, 3.f, 5.f}, 4.f, true},
        {"beside the ground", {21.5f, 0.f, 0.f}, 1.f, false},
        {"inside the wall, the mesh is out of reach", {0.f, 0.f, 0.f}, 0.5f, false},
        {"inside the wall, the mesh is near enough", {0.f, 0.f, 0.f}, 2.f, true},
        {"a negative distance", {5.f, 0.f, 5.f}, -1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = w.engine().navigation().samplePosition(c.source, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found);
        if (hit) {
            EXPECT_LE(hit->distance, c.maxDistance);
            EXPECT_NEAR(hit->distance, glm::distance(hit->position, c.source), 1e-4f);
            EXPECT_NEAR(hit->position.y, 0.f, 0.25f);
        }
    }
}

TEST(NavigationScene, TheSceneLoadBakesAndAgentsJoinAtAnyTime) {
    test::World w;
    NavMeshAgent* early = nullptr;
    w.loadScene(5, [&](Engine& engine) {
        NavigationTest::buildGround(engine);
        GameObject& o = engine.createObject("early");
        o.transform().setPosition(Vec3{-5.f, 0.f, 5.f});
        early = &o.addComponent<NavMeshAgent>();
    });
    w.frames(1);
    ASSERT_TRUE(early);
    EXPECT_TRUE(w.engine().navigation().hasMesh());
    EXPECT_TRUE(early->isOnNavMesh());
    GameObject& late = w.object("late");
    late.transform().setPosition(Vec3{5.f, 0.f, 5.f});
    NavMeshAgent& a = late.addComponent<NavMeshAgent>();
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_EQ(w.engine().navigation().agentCount(), 2u);

    // A scene without walkable ground has no mesh; its agents are off it.
    w.loadScene(6, [](Engine& engine) { engine.createObject("lonely").addComponent<NavMeshAgent>(); });
    w.frames(1);
    EXPECT_FALSE(w.engine().navigation().hasMesh());
    EXPECT_EQ(w.engine().navigation().agentCount(), 1u);
    EXPECT_FALSE(w.engine().findObjectOfType<NavMeshAgent>()->isOnNavMesh());
}

}  // namespace
}  // namespace hunt
