#include "npc/npc_world.h"

namespace hunt::test {
namespace {

class AttackTest : public NpcTest {
  protected:
    // A faction-2 guard at the origin facing +z that has chosen the player at `playerAt` as its target.
    AI& engaged(Vec3 playerAt) {
        player->transform().setPosition(playerAt);
        Collider& capsule = player->addComponent<Collider>();
        capsule.size = Vec3{0.8f, 2.f, 0.8f};
        player->getComponent<PlayerMotor>()->capsule = Ref<Collider>(capsule);
        AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [](AI& a) {
            a.factionNum = 2;
            a.standWatch = true;
        });
        w->seconds(1.5);
        // The attack alone, started by hand; a shot or turn the watch loop had begun is stopped with it.
        ai.stopAllCoroutines();
        ai.attackFinished = true;
        ai.turning = false;
        ai.FindClosestHostile(ai.transform().position(), ai.attackRangeAmt, ai.factionNum);
        ai.startCoroutine(ai.AttackTarget());
        return ai;
    }
};

TEST_F(AttackTest, ATargetWithinShootingRangeIsFacedAndShotOneBeyondIsChased) {
    struct Case {
        const char* name;
        float z;
        double seconds;  // the chase closes in, so the far case is looked at within its first step
        bool shoots;
    } cases[] = {{"14 units", 14.f, 1.0, true}, {"16 units", 16.f, 0.25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        AI& ai = engaged(Vec3{1.f, 0.f, c.z});
        w->seconds(c.seconds);
        const NpcWeapon& weapon = *ai.getComponent<NpcWeapon>();
        EXPECT_EQ(weapon.shotsFired > 0, c.shoots);
        if (c.shoots) {
            EXPECT_GT(ai.attackTime, static_cast<float>(w->time().time)) << "held for 2 s after the shot";
            const Vec3 f = ai.transform().forward();
            EXPECT_LT(glm::degrees(std::acos(glm::dot(f, glm::normalize(Vec3{1.f, 0.f, c.z})))), 3.f);
        } else {
            EXPECT_GT(ai.transform().position().z, 0.2f) << "runs toward the target";
        }
    }
}

TEST_F(AttackTest, ALostTargetIsSearchedForSixSecondsThenForgotten) {
    AI& ai = engaged(Vec3{1.f, 0.f, 25.f});
    w->seconds(0.5);
    ASSERT_TRUE(ai.targetVisible);
    GameObject& wall = w->object("Wall");
    wall.transform().setPosition(Vec3{0.f, 1.f, 3.f});
    wall.addComponent<Collider>().size = Vec3{10.f, 3.f, 0.2f};
    player->setActive(true);
    w->seconds(4.0);
    EXPECT_TRUE(ai.target) << "still searching";
    w->seconds(3.0);
    EXPECT_FALSE(ai.target);
    EXPECT_FALSE(ai.alertTaunt);
}

TEST_F(AttackTest, ATurnTowardAPointOnTheSameAxisEndsAtOnceAndShotsBlockTravelOrders) {
    AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [](AI& a) { a.standWatch = true; });
    w->seconds(1.0);
    ai.startCoroutine(ai.RotateTowards(Vec3{0.f, 0.f, 10.f}, 10.f, 2.f, false));
    EXPECT_FALSE(ai.turning);

    ai.startCoroutine(ai.Shoot());
    EXPECT_FALSE(ai.attackFinished);
    ai.speedAmt = 3.f;
    ai.TravelToPoint(Vec3{10.f, 0.f, 0.f});
    w->seconds(0.3);
    EXPECT_EQ(ai.getComponent<NpcWeapon>()->shotsFired, 0) << "the shot waits 0.35 s";
    w->seconds(1.3);
    EXPECT_TRUE(ai.attackFinished);
    EXPECT_EQ(ai.getComponent<NpcWeapon>()->shotsFired, 1);
    EXPECT_NEAR(ai.transform().position().x, 0.f, 0.3f);
}

}  // namespace
}  // namespace hunt::test
