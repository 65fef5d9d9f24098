/*
 * Checks the order in which a patrol takes its waypoints, and that a guard left to its own loop
 * finds, faces and shoots a hostile player.
 */
#include "npc/npc_world.h"

namespace hunt::test {
namespace {

TEST_F(NpcTest, PickNextWaypointWalksTheRouteBackAndForth) {
    GameObject& routeObj = w->object("Route");
    PatrolRoute& route = routeObj.addComponent<PatrolRoute>();
    GameObject* wps[3];
    for (int i = 0; i < 3; ++i) {
        wps[i] = &w->object("WP" + std::to_string(i));
        route.waypoints.emplace_back(*wps[i]);
    }
    AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [&](AI& a) {
        a.tuning.patrolRoute = Ref<PatrolRoute>(route);
        a.tuning.standWatch = true;
    });
    struct Step {
        int from;
        int to;
        bool backwards;
    } steps[] = {{0, 1, false}, {1, 2, false}, {2, 1, true}, {1, 0, true}, {0, 1, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << " -> " << s.to);
        // The calls must run in this order, because the direction is kept in countBackwards
        // between them: from waypoint 1 the next is 2 going out and 0 coming back. The flag flips
        // at the ends, on the calls from 2 and from 0.
        EXPECT_EQ(ai.PickNextWaypoint(s.from), wps[s.to]);
        EXPECT_EQ(ai.countBackwards, s.backwards);
    }
}

TEST_F(NpcTest, AWatchingGuardEngagesAHostilePlayerInSight) {
    givePlayerBody();
    player->transform().setPosition(Vec3{1.f, 0.f, 10.f});
    AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [](AI& a) { a.tuning.factionNum = 2; });
    w->seconds(3.0);
    EXPECT_GT(ai.getComponent<NpcWeapon>()->shotsFired, 0);
    EXPECT_TRUE(ai.collisionState);
}

}  // namespace
}  // namespace hunt::test
