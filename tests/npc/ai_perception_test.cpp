/*
 * Checks how an NPC picks a target and then decides whether it perceives it. FindClosestHostile
 * chooses by distance, range and faction and stores the target; CanSeeTarget judges that stored
 * target and records the outcome in flags such as targetVisible and heardPlayer. Most tests stop
 * the NPC's own loop and call the two by hand, so each result can be traced to one call. One test
 * leaves the loop running to show both steps leading to a shot.
 */
#include "npc/npc_world.h"

namespace hunt::test {
namespace {

class PerceptionTest : public NpcTest {
  protected:
    // A faction-2 guard at the origin facing +z, settled past its first second and held still, and a player
    // with a capsule at `playerAt`.
    AI& guard(Vec3 playerAt, int faction = 2) {
        player->transform().setPosition(playerAt);
        givePlayerBody();
        AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [&](AI& a) {
            a.tuning.factionNum = faction;
            a.tuning.standWatch = true;
        });
        // The sight test changes nothing in the first second after spawning, so the wait has to be
        // longer than that.
        w->seconds(1.5);
        ai.stopAllCoroutines();  // perception alone, without the watch loop acting on it
        // The watch loop may already have turned the guard toward the player; the tests that put
        // the player ahead or behind rely on it facing +z.
        ai.transform().setRotation(Quat{1.f, 0.f, 0.f, 0.f});
        return ai;
    }
};

// At 13 units the player is inside the standing range but outside the crouched one, and a shot
// that was heard brings back the full range.
TEST_F(PerceptionTest, CrouchingShortensThePlayerRangeUntilAShotIsHeard) {
    struct Case {
        const char* name;
        bool crouched, heard;
        bool chosen;
    } cases[] = {{"standing", false, false, true},
                 {"crouched", true, false, false},
                 {"crouched, heard", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        AI& ai = guard(Vec3{0.f, 0.f, 13.f});
        motor().crouched = c.crouched;
        ai.heardPlayer = c.heard;
        // The guard may have picked the player while it settled, before the crouch was set, and
        // that old choice would hide the result.
        ai.target.reset();
        ai.FindClosestHostile(ai.transform().position(), ai.attackRangeAmt, ai.tuning.factionNum);
        EXPECT_EQ(ai.target.get() == player, c.chosen);
    }
}

TEST_F(PerceptionTest, FactionOneNeverPicksThePlayerButPicksTheNearestHostileNpc) {
    // The player at 5 units is nearer than either hostile NPC, so distance alone would choose it.
    AI& ai = guard(Vec3{0.f, 0.f, 5.f}, 1);
    AI& far = npc("Far", Vec3{0.f, 0.f, 12.f}, [](AI& a) { a.tuning.factionNum = 2; });
    AI& near = npc("Near", Vec3{6.f, 0.f, 0.f}, [](AI& a) { a.tuning.factionNum = 3; });
    npc("Friend", Vec3{2.f, 0.f, 0.f}, [](AI& a) { a.tuning.factionNum = 1; });
    w->frames(1);
    ai.FindClosestHostile(ai.transform().position(), ai.attackRangeAmt, ai.tuning.factionNum);
    // The candidates stand at 2 (same side), 6 and 12 units. The one at 6 wins although its
    // faction is 3, so hostility is not limited to faction 2.
    EXPECT_EQ(ai.TargetAIComponent.get(), &near);
    EXPECT_EQ(ai.target.get(), &near.gameObject());
    // The target's eye height is taken over along with the target, so the two have to change
    // together.
    EXPECT_EQ(ai.targetEyeHeight, near.tuning.eyeHeight);
    (void)far;
}

TEST_F(PerceptionTest, APlayerBehindAnUnalarmedNpcIsUnseenUnlessSprintingOrAfterAHit) {
    struct Case {
        const char* name;
        bool sprint, hitRecently;
        bool seen;
    } cases[] = {
        {"unalarmed", false, false, false}, {"sprinting", true, false, true}, {"hit", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        AI& ai = guard(Vec3{0.f, 0.f, -10.f});
        motor().sprintActive = c.sprint;
        // A hit at the present moment counts as recent, with no real damage needed.
        if (c.hitRecently) ai.attackedTime = static_cast<float>(w->time().time);
        ai.FindClosestHostile(ai.transform().position(), ai.attackRangeAmt, ai.tuning.factionNum);
        // Choosing a target takes no account of facing: the player behind is picked in all three
        // cases, and it is the sight test that turns it down.
        ASSERT_EQ(ai.target.get(), player);
        ai.CanSeeTarget();
        EXPECT_EQ(ai.targetVisible, c.seen);
        // The flag means behind and unnoticed, not merely behind: it stays false for the sprinting
        // player, who stands at the same spot.
        EXPECT_EQ(ai.playerIsBehind, !c.seen);
    }
}

TEST_F(PerceptionTest, AWallBlocksTheViewAndATargetOutOfRangeIsNotSeen) {
    AI& ai = guard(Vec3{0.f, 0.f, 10.f});
    ai.FindClosestHostile(ai.transform().position(), ai.attackRangeAmt, ai.tuning.factionNum);
    ai.CanSeeTarget();
    EXPECT_TRUE(ai.targetVisible) << "clear view ahead";
    GameObject& wall = w->object("Wall");
    wall.transform().setPosition(Vec3{0.f, 1.f, 5.f});
    // Two units tall around height 1, the wall reaches from the ground to 2, halfway between the
    // guard and the player.
    wall.addComponent<Collider>().size = Vec3{4.f, 2.f, 0.2f};
    w->frames(1);
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.targetVisible);
    EXPECT_TRUE(ai.sightBlocked);
    ai.attackRangeAmt = 5.f;
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.targetVisible);
}

TEST_F(PerceptionTest, LoudShotsAreHeardSilentOnesNever) {
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "loud");
        fresh();
        GameObject& weapon = w->object("Weapon");
        WeaponInventory& inv = weapon.addComponent<WeaponInventory>();
        WeaponHandler& gun = weapon.addComponent<WeaponHandler>();
        inv.CurrentWeaponHandler = Ref<WeaponHandler>(gun);
        gun.silentShots = silent;
        AI& ai = guard(Vec3{0.f, 0.f, -20.f});
        ai.WeaponInventoryComponent = Ref<WeaponInventory>(inv);
        // Hearing goes by when the weapon last began to shoot, so setting that time to now stands
        // for a shot just fired.
        gun.shootStartTime = static_cast<float>(w->time().time);
        // Hearing is settled inside the sight test, so heardPlayer is not up to date until this
        // has run.
        ai.CanSeeTarget();
        EXPECT_EQ(ai.heardPlayer, !silent);
    }
}

TEST_F(PerceptionTest, NothingChangesInTheFirstSecondAndADeadTargetNpcIsDropped) {
    AI& ai = guard(Vec3{0.f, 0.f, 10.f});
    AI& other = npc("Other", Vec3{4.f, 0.f, 0.f}, [](AI& a) { a.tuning.factionNum = 1; });
    // Moving the spawn time to now puts the guard back into its settling second.
    ai.spawnTime = static_cast<float>(w->time().time);
    ai.target = Ref<GameObject>(other.gameObject());
    ai.TargetAIComponent = Ref<AI>(other);
    ai.heardTarget = true;
    // A disabled AI is what counts as dead here; its object stays active.
    other.setEnabled(false);
    ai.CanSeeTarget();
    EXPECT_TRUE(ai.target) << "settling time";
    // This moves the spawn time back past the settling second without running a frame, so nothing
    // else in the world changes between the two calls.
    ai.spawnTime -= 1.5f;
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.target);
    EXPECT_FALSE(ai.TargetAIComponent);
    EXPECT_FALSE(ai.heardTarget);
}

TEST_F(NpcTest, AnInactivePlayerNearByDoesNotHideAnEnemyNpcInClearView) {
    givePlayerBody();
    player->transform().setPosition(Vec3{0.f, 0.f, 5.f});
    // The player stands at z 5, straight between the poacher and the warden at z 9. Inactive, it
    // must neither be chosen as the nearer target nor block the line to the warden.
    player->setActive(false);
    AI& poacher = npc("Poacher", Vec3{0.f, 0.f, 0.f}, [](AI& a) {
        a.tuning.factionNum = 2;
        a.tuning.standWatch = true;
    });
    AI& warden = npc("Warden", Vec3{0.f, 0.f, 9.f}, [](AI& a) { a.tuning.standWatch = true; });
    // The warden shoots back, and without damage its shots cannot kill the poacher before the 4 s
    // are over.
    warden.getComponent<NpcWeapon>()->damage = 0.f;
    w->seconds(4.0);
    EXPECT_EQ(poacher.TargetAIComponent.get(), &warden);
    EXPECT_GT(poacher.getComponent<NpcWeapon>()->shotsFired, 0);
}

TEST_F(PerceptionTest, TheSightTestSaysWhatItFound) {
    AI& ai = guard(Vec3{0.f, 0.f, 10.f});
    ai.target.reset();  // what the watch loop had chosen
    ai.timeout = 0.f;
    EXPECT_EQ(ai.CanSeeTarget(), AI::Sight::NoTarget);
    ai.FindClosestHostile(ai.transform().position(), ai.attackRangeAmt, ai.tuning.factionNum);
    EXPECT_EQ(ai.CanSeeTarget(), AI::Sight::Seen);
    EXPECT_TRUE(ai.targetVisible);
    ai.attackRangeAmt = 5.f;
    EXPECT_EQ(ai.CanSeeTarget(), AI::Sight::OutOfRange);
    // The range is restored first, so that facing is what fails next.
    ai.attackRangeAmt = 30.f;
    ai.transform().setRotation(euler(0.f, 180.f, 0.f));
    EXPECT_EQ(ai.CanSeeTarget(), AI::Sight::BackTurned);
    // The guard still has its back turned, yet the answer is Settling: that check comes before the
    // one on facing.
    ai.spawnTime = static_cast<float>(w->time().time);
    EXPECT_EQ(ai.CanSeeTarget(), AI::Sight::Settling);
    // The last answer is also kept on the NPC, for code that did not make the call itself.
    EXPECT_EQ(ai.lastSight, AI::Sight::Settling);
}

}  // namespace
}  // namespace hunt::test
