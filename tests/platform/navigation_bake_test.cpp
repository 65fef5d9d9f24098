// The bake by islands and the crowd's room: a scene load bakes only the ground something needs, a big island
// in tiles that join up, every agent of a scene finds room, and an agent that stands is parked without
// losing its way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "support/world.h"

namespace hunt {
namespace {

// A square of ground with a rock on it, centred at `x`.
void ground(Engine& engine, const std::string& name, float x, float size = 40.f) {
    GameObject& g = engine.createObject(name);
    g.transform().setPosition(Vec3{x, -0.5f, 0.f});
    Collider& c = g.addComponent<Collider>();
    c.size = Vec3{size, 1.f, size};
    c.navArea = Collider::NavArea::Walkable;
    GameObject& rock = engine.createObject(name + " Rock");
    rock.transform().setPosition(Vec3{x + 3.f, 1.f, 2.f});
    Collider& r = rock.addComponent<Collider>();
    r.size = Vec3{4.f, 2.f, 3.f};
    r.navArea = Collider::NavArea::NotWalkable;
}

NavMeshAgent& agentAt(Engine& engine, const std::string& name, Vec3 p) {
    GameObject& o = engine.createObject(name);
    o.transform().setPosition(p);
    return o.addComponent<NavMeshAgent>();
}

TEST(NavigationIslands, ASceneLoadBakesOnlyTheGroundThatSomethingNeeds) {
    test::World w;
    NavMeshAgent* walker = nullptr;
    w.loadScene(1, [&](Engine& e) {
        ground(e, "West", 0.f);
        ground(e, "East", 150.f);
        walker = &agentAt(e, "walker", Vec3{-10.f, 0.f, -10.f});
    });
    w.frames(1);
    Navigation& nav = w.engine().navigation();
    EXPECT_EQ(nav.islandCount(), 2u);
    EXPECT_EQ(nav.bakedIslandCount(), 1u);
    ASSERT_TRUE(walker->isOnNavMesh());
    ASSERT_TRUE(walker->setDestination(Vec3{10.f, 0.f, 10.f}));
    w.frames(30);
    const float left = walker->remainingDistance();
    EXPECT_GT(left, 1.f);

    // A question about the other ground bakes it too; the walker goes on to where it was going.
    EXPECT_TRUE(nav.samplePosition(Vec3{150.f, 0.f, 0.f}, 1.f));
    EXPECT_EQ(nav.bakedIslandCount(), 2u);
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_TRUE(walker->hasPath() || walker->pathPending());
    w.seconds(15.0);
    EXPECT_LE(walker->remainingDistance(), 0.05f);
}

TEST(NavigationIslands, ABigIslandBakesInTilesThatAgentsCrossAsOneGround) {
    test::World w;
    ground(w.engine(), "Plain", 0.f, 200.f);
    ASSERT_TRUE(w.engine().navigation().bake());
    std::vector<Vec3> path;
    ASSERT_TRUE(w.engine().navigation().findPath(Vec3{-95.f, 0.f, -95.f}, Vec3{95.f, 0.f, 95.f}, path));
    EXPECT_NEAR(glm::distance(path.back(), Vec3{95.f, 0.f, 95.f}), 0.f, 0.3f);
    NavMeshAgent& a = agentAt(w.engine(), "runner", Vec3{-95.f, 0.f, -95.f});
    a.speed = 10.f;
    ASSERT_TRUE(a.setDestination(Vec3{95.f, 0.f, 95.f}));
    w.seconds(40.0);
    EXPECT_LE(a.remainingDistance(), 0.05f);
    EXPECT_NEAR(a.transform().position().x, 95.f, 0.1f);
}

TEST(NavigationCrowd, EveryAgentOfASceneFindsRoomAndAFullCrowdSaysSoOnce) {
    test::World w;
    std::vector<NavMeshAgent*> agents;
    w.loadScene(1, [&](Engine& e) {
        ground(e, "Field", 0.f, 200.f);
        for (int i = 0; i < 700; ++i)
            agents.push_back(&agentAt(e, "Agent " + std::to_string(i),
                                      Vec3{-90.f + 6.f * static_cast<float>(i % 30), 0.f,
                                           -90.f + 7.f * static_cast<float>(i / 30)}));
    });
    w.frames(1);
    Navigation& nav = w.engine().navigation();
    EXPECT_EQ(nav.capacity(), 700 + NavMeshBuildSettings::kSpawnRoom);
    for (const NavMeshAgent* a : agents)
        ASSERT_TRUE(a->isOnNavMesh()) << a->gameObject().name();
    EXPECT_TRUE(w.log().entries().empty());

    // Past the room left for spawns: one line, naming the first that found none.
    for (int i = 0; i < NavMeshBuildSettings::kSpawnRoom + 5; ++i)
        agents.push_back(&agentAt(w.engine(), "Late " + std::to_string(i),
                                  Vec3{-90.f + 2.f * static_cast<float>(i), 0.f, 90.f}));
    int off = 0;
    for (const NavMeshAgent* a : agents)
        off += !a->isOnNavMesh();
    EXPECT_EQ(off, 5);
    ASSERT_EQ(w.log().entries().size(), 1u);
    EXPECT_NE(w.log().entries()[0].message.find("the crowd is full (764 agents); 'Late 64' and every agent"),
              std::string::npos);
}

TEST(NavigationCrowd, AnAgentThatStandsKeepsItsWayAndGoesOnWhenLetGo) {
    test::World w;
    ground(w.engine(), "Field", 0.f);
    ASSERT_TRUE(w.engine().navigation().bake());
    NavMeshAgent& a = agentAt(w.engine(), "walker", Vec3{-15.f, 0.f, 2.f});
    ASSERT_TRUE(a.setDestination(Vec3{15.f, 0.f, 3.f}));
    w.seconds(2.0);
    a.isStopped = true;
    w.seconds(2.0);  // braked to a stand
    const Vec3 stood = a.transform().position();
    const float left = a.remainingDistance();
    w.seconds(2.0);
    EXPECT_EQ(a.transform().position(), stood);
    EXPECT_FLOAT_EQ(a.remainingDistance(), left);
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.velocity(), Vec3{0.f});

    a.isStopped = false;
    w.frames(2);
    EXPECT_GT(glm::length(a.velocity()), 0.f);
    w.seconds(15.0);
    EXPECT_LE(a.remainingDistance(), 0.05f);
    EXPECT_NEAR(a.transform().position().x, 15.f, 0.1f);
}

}  // namespace
}  // namespace hunt
