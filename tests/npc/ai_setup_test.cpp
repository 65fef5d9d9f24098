/*
 * Checks how an AI component sets itself up and takes its first orders on the ground that NpcTest
 * bakes. Each test makes an NPC through npc(), which applies the field changes while the object is
 * still inactive, then runs frames and reads the component's fields and position back. Table tests
 * call fresh() for each case, which replaces the world and renews w, player and roster, so nothing
 * held from an earlier case may be used afterwards.
 */
#include "npc/npc_world.h"

namespace hunt::test {
namespace {

const char* kNoNavmesh =
    "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer "
    "to "
    "navmesh.";

TEST_F(NpcTest, SpawnChanceRemovesOrKeepsTheNpcAndTheRosterHoldsOnlyLiveOnes) {
    struct Case {
        const char* name;
        float chance;
        bool stays;
    } cases[] = {{"never", 0.f, false}, {"always", 1.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Held as a Ref because the NPC with chance 0 removes itself: the Ref then reads as false,
        // where a plain reference would dangle.
        Ref<AI> ai(npc("Guard", Vec3{0.f, 0.f, 0.f}, [&](AI& a) { a.tuning.randomSpawnChance = c.chance; }));
        w->frames(1);
        EXPECT_EQ(static_cast<bool>(ai), c.stays);
        EXPECT_EQ(roster->Npcs.size(), c.stays ? 1u : 0u);
    }
}

TEST_F(NpcTest, SetUpLinksThePlayerAndMakesTwoPositionalSources) {
    AI& ai = npc("Guard", Vec3{2.f, 0.f, 3.f});
    w->frames(1);
    EXPECT_EQ(ai.playerObj.get(), player);
    EXPECT_TRUE(ai.MotorComponent);
    EXPECT_EQ(ai.searchMask, 1059841u);
    EXPECT_EQ(ai.RosterComponent.get(), roster);
    // Switching the object off and on enables the component a second time; a set-up that added its
    // sources on each enable would leave four.
    ai.gameObject().setActive(false);
    ai.gameObject().setActive(true);
    const auto sources = ai.gameObject().getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u) << "a re-enable reuses the sources";
    for (AudioSource* s : sources) {
        EXPECT_EQ(s->spatialBlend, 1.f);
        EXPECT_EQ(s->maxDistance, 10.f);
        EXPECT_FALSE(s->playOnAwake);
    }
    EXPECT_FLOAT_EQ(ai.vocalFx->volume(), 0.7f);
    EXPECT_FLOAT_EQ(ai.footstepsFx->volume(), 0.5f);
}

TEST_F(NpcTest, AnNpcOffTheMeshLogsOnceAndStaysInert) {
    // The baked ground reaches 20 m from the origin on each axis, so 100 is well off the mesh.
    AI& ai = npc("Lost", Vec3{100.f, 0.f, 100.f}, [](AI& a) {
        a.tuning.footSteps = {AudioClip{"step", 0.3f}};
    });
    // Two seconds span many frames, so an error repeated on each of them would push the count
    // above 1.
    w->seconds(2.0);
    EXPECT_EQ(w->log().count(LogLevel::Error, kNoNavmesh), 1);
    EXPECT_EQ(ai.spawnTime, 0.f);
    EXPECT_TRUE(ai.footstepsFx->played().empty());
    EXPECT_EQ(ai.transform().position(), (Vec3{100.f, 0.f, 100.f}));
}

TEST_F(NpcTest, AHunterBecomesHostileWidensItsRangeAndRunsForThePlayer) {
    AI& ai = npc("Hunter", Vec3{0.f, 0.f, 10.f}, [](AI& a) { a.tuning.huntPlayer = true; });
    w->seconds(1.0);
    // The setup sets only huntPlayer, so the faction and range read here come from the AI itself.
    EXPECT_EQ(ai.tuning.factionNum, 2);
    EXPECT_EQ(ai.tuning.attackRange, 2048.f);
    EXPECT_EQ(ai.target.get(), player);
    EXPECT_FLOAT_EQ(ai.targetEyeHeight, 0.5f);
    EXPECT_LT(ai.transform().position().z, 6.f) << "it runs toward the player at z -15";
    EXPECT_GT(ai.spawnTime, 0.f);
}

TEST_F(NpcTest, FirstStateFollowsTheRouteUnlessStandingWatch) {
    struct Case {
        const char* name;
        bool standWatch;
        bool patrols;
    } cases[] = {{"route", false, true}, {"watch", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        GameObject& routeObj = w->object("Route");
        PatrolRoute& route = routeObj.addComponent<PatrolRoute>();
        GameObject& wp1 = w->object("WP1");
        wp1.transform().setPosition(Vec3{8.f, 0.f, 0.f});
        GameObject& wp2 = w->object("WP2");
        wp2.transform().setPosition(Vec3{8.f, 0.f, 8.f});
        route.waypoints = {Ref<GameObject>(wp1), Ref<GameObject>(wp2)};
        AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [&](AI& a) {
            a.tuning.patrolRoute = Ref<PatrolRoute>(route);
            a.tuning.standWatch = c.standWatch;
            a.tuning.walkOnPatrol = false;
        });
        w->seconds(3.0);
        const Vec3 p = ai.transform().position();
        if (c.patrols) {
            EXPECT_TRUE(ai.curWayPoint);
            // Both waypoints lie at x 8, so this holds whether the guard is still at the first or
            // already heading for the second.
            EXPECT_NEAR(p.x, 8.f, 0.6f);
        } else {
            EXPECT_FALSE(ai.curWayPoint);
            EXPECT_NEAR(p.x, 0.f, 0.3f);
        }
    }
}

TEST_F(NpcTest, TravelOrdersWaitForTheShotAndChangeFactionDropsTheTarget) {
    AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f});
    w->seconds(0.5);
    ai.stopAllCoroutines();  // orders by hand, without the watch loop
    ai.attackFinished = false;
    ai.speedAmt = 3.f;
    ai.TravelToPoint(Vec3{10.f, 0.f, 0.f});
    w->seconds(1.0);
    EXPECT_NEAR(ai.transform().position().x, 0.f, 0.3f) << "a shot in progress ignores the order";
    ai.attackFinished = true;
    // The same order again, so attackFinished is the only thing that differs from the attempt
    // above.
    ai.TravelToPoint(Vec3{10.f, 0.f, 0.f});
    w->seconds(1.0);
    EXPECT_GT(ai.transform().position().x, 1.f);

    // Set by hand so that there is surely a target for ChangeFaction to drop.
    ai.target = Ref<GameObject>(*player);
    ai.ChangeFaction(3);
    EXPECT_FALSE(ai.target);
    EXPECT_EQ(ai.tuning.factionNum, 3);
}

TEST_F(NpcTest, InitializeAnimRaisesItsFlagOnlyOnTheFirstCall) {
    AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f});
    ai.InitializeAnim();
    EXPECT_TRUE(ai.animInit);
    ai.InitializeAnim();
    EXPECT_FALSE(ai.animInit);
    // A flag that merely toggled would read true again on this third call; animInitialized is the
    // one that stays up.
    ai.InitializeAnim();
    EXPECT_FALSE(ai.animInit);
    EXPECT_TRUE(ai.animInitialized);
}

}  // namespace
}  // namespace hunt::test
