#include "npc/npc_world.h"

namespace hunt::test {
namespace {

class AttackTest : public NpcTest {
  protected:
    // A faction-2 guard at the origin facing +z that has chosen the player at `playerAt` as its target.
    AI& engaged(Vec3 playerAt) {
        player->transform().setPosition(playerAt);
        givePlayerBody();
        AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [](AI& a) {
            a.tuning.factionNum = 2;
            a.tuning.standWatch = true;
        });
        w->seconds(1.5);
        // The attack alone, started by hand; a shot or turn the watch loop had begun is stopped with it.
        ai.stopAllCoroutines();
        ai.attackFinished = true;
        ai.turning = false;
        ai.FindClosestHostile(ai.transform().position(), ai.attackRangeAmt, ai.tuning.factionNum);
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

TEST_F(AttackTest, ATurnFacesAPointStraightBehindOnItsOwnAxisAndEndsAtOnceOnlyRightOverhead) {
    AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [](AI& a) { a.tuning.standWatch = true; });
    w->seconds(1.0);
    ai.stopAllCoroutines();
    ai.startCoroutine(ai.RotateTowards(Vec3{0.f, 5.f, 0.f}, 10.f, 2.f, false));
    EXPECT_FALSE(ai.turning) << "nothing to face right overhead";

    // dx is exactly 0: a turn that ended on either offset alone would never face it.
    ai.startCoroutine(ai.RotateTowards(Vec3{0.f, 0.f, -10.f}, 10.f, 2.f, false));
    EXPECT_TRUE(ai.turning);
    w->seconds(2.1);
    EXPECT_FALSE(ai.turning);
    EXPECT_LT(ai.transform().forward().z, -0.99f);
}

TEST_F(AttackTest, TravelOrdersWaitForTheShot) {
    AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [](AI& a) { a.tuning.standWatch = true; });
    w->seconds(1.0);
    ai.stopAllCoroutines();
    ai.target = Ref<GameObject>(*player);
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

// Switching the NPC's object off and on stops its sequences; a shot or turn cut short must not leave its flag
// standing, or the NPC would never shoot, turn or move again.
TEST_F(NpcTest, AnNpcStoppedMidShotOrMidTurnShootsTurnsAndMovesAgain) {
    struct Case {
        const char* name;
        bool midShot;
    } cases[] = {{"mid-shot", true}, {"mid-turn", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        givePlayerBody();
        player->transform().setPosition(Vec3{1.f, 0.f, 10.f});
        AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [](AI& a) {
            a.tuning.factionNum = 2;
            a.tuning.standWatch = true;
        });
        ai.getComponent<NpcWeapon>()->damage = 0.f;
        int frames = 0;
        while ((c.midShot ? ai.attackFinished : !ai.turning) && frames++ < 600)
            w->frames(1);
        ASSERT_LT(frames, 600) << "the NPC got there";
        ai.gameObject().setActive(false);
        ai.gameObject().setActive(true);
        EXPECT_TRUE(ai.attackFinished);
        EXPECT_FALSE(ai.turning);

        player->transform().setPosition(Vec3{0.f, 0.f, 19.f});
        const int shots = ai.getComponent<NpcWeapon>()->shotsFired;
        w->seconds(6.0);
        EXPECT_GT(ai.transform().position().z, 5.f) << "it closes in on the player 19 m away";
        EXPECT_GT(ai.getComponent<NpcWeapon>()->shotsFired, shots);
    }
}

}  // namespace
}  // namespace hunt::test

namespace hunt::test {
namespace {

// A poacher who shot his NPC enemy dead lets the body go: crouched 20 m away, where he would not pick the
// player out, the player's rifle shot is heard and he turns on the player. Kept as his target, the body
// would leave him deaf to gunfire for the rest of the level.
TEST_F(NpcTest, APoacherWhoseNpcTargetDiedLetsTheBodyGoAndHearsTheNextShot) {
    player->transform().setPosition(Vec3{0.f, 0.f, -20.f});
    givePlayerBody();
    motor().crouched = true;
    GameObject& weapons = w->object("Weapons");
    WeaponInventory& inv = weapons.addComponent<WeaponInventory>();
    WeaponHandler& rifle = weapons.addComponent<WeaponHandler>();
    inv.CurrentWeaponHandler = Ref<WeaponHandler>(rifle);
    AI& warden = npc("Warden", Vec3{0.f, 0.f, 8.f}, [](AI& a) {
        a.tuning.factionNum = 1;
        a.tuning.standWatch = true;
    });
    warden.HealthComponent->hitPoints = 10.f;
    AI& poacher = npc("Poacher", Vec3{0.f, 0.f, 0.f}, [](AI& a) {
        a.tuning.factionNum = 2;
        a.tuning.standWatch = true;
    });
    poacher.WeaponInventoryComponent = Ref<WeaponInventory>(inv);
    for (int i = 0; i < 600 && !warden.HealthComponent->dead(); ++i)
        w->frames(1);
    ASSERT_TRUE(warden.HealthComponent->dead()) << "the poacher shoots the warden";
    w->seconds(4.0);
    EXPECT_NE(poacher.target.get(), &warden.gameObject()) << "the body is still his target";
    rifle.shootStartTime = static_cast<float>(w->time().time);
    w->seconds(0.5);
    EXPECT_TRUE(poacher.heardPlayer);
    EXPECT_EQ(poacher.target.get(), player);
}

}  // namespace
}  // namespace hunt::test
