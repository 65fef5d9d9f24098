// The kit's NPC weapon: what its shots meet and damage, its fire rate, magazine and bursts.

#include "platform/engine.h"
#include "platform/kit.h"
#include "support/world.h"

namespace hunt::test {
namespace {

class NpcWeaponTest : public ::testing::Test {
  protected:
    World w;
    // Members initialise in declaration order, and body() creates its object in w, so w has to
    // stay declared above these references.
    GameObject& shooter = body("Shooter", Vec3{0.f, 0.f, 0.f});
    NpcWeapon& gun = shooter.addComponent<NpcWeapon>();
    GameObject& target = body("Target", Vec3{0.f, 0.f, 10.f});
    CreatureHealth& health = target.addComponent<CreatureHealth>();

    GameObject& body(const std::string& name, Vec3 at) {
        GameObject& o = w.object(name);
        o.transform().setPosition(at);
        Collider& c = o.addComponent<Collider>();
        c.shape = Collider::Shape::Capsule;
        c.radius = 0.4f;
        c.height = 1.8f;
        // Half the height, so the capsule spans y 0 to 1.8 and the object's position is at its
        // feet.
        c.center = Vec3{0.f, 0.9f, 0.f};
        return o;
    }
    bool fire() { return gun.Fire(1.5f, &target, 1.f); }
};

TEST_F(NpcWeaponTest, AShotDamagesTheTargetNamingTheShooterAndAWallTakesItInstead) {
    std::vector<GameObject*> attackers;
    health.hitEvent.addListener([&](const DamageSource& s) { attackers.push_back(s.attacker.get()); });
    gun.damage = 25.f;
    ASSERT_TRUE(fire());
    EXPECT_FLOAT_EQ(health.hitPoints, 75.f);
    EXPECT_EQ(attackers, std::vector<GameObject*>{&shooter}) << "its own body is no obstacle";
    EXPECT_EQ(gun.lastHit.get(), &target);

    GameObject& wall = w.object("Wall");
    // Halfway to the target and spanning y -0.5 to 2.5, so it covers the line between the two
    // bodies.
    wall.transform().setPosition(Vec3{0.f, 1.f, 5.f});
    wall.addComponent<Collider>().size = Vec3{4.f, 3.f, 0.2f};
    w.frames(1);
    ASSERT_TRUE(fire());
    EXPECT_FLOAT_EQ(health.hitPoints, 75.f);
    EXPECT_EQ(gun.lastHit.get(), &wall);
    EXPECT_EQ(gun.shotsFired, 2);
    // The shot into the wall counts as fired and sets lastHit, but not as landed.
    EXPECT_EQ(gun.hitsLanded, 1);
    EXPECT_FALSE(gun.Fire(1.5f, nullptr, 0.f)) << "nobody to shoot at";
}

TEST_F(NpcWeaponTest, TheFireRateAndTheReloadRefuseShots) {
    gun.fireRate = 0.5f;
    gun.magazineSize = 2;
    gun.reloadTime = 1.f;
    gun.damage = 1.f;
    EXPECT_TRUE(fire());
    EXPECT_FALSE(fire()) << "within the fire rate";
    w.seconds(0.55);
    EXPECT_TRUE(fire());
    EXPECT_TRUE(gun.reloading()) << "the magazine is empty";
    // Past the 0.5 s fire rate but short of the 1 s reload, so only the reload can refuse the next
    // shot; the later 0.5 s brings the wait to 1.05 s.
    w.seconds(0.55);
    EXPECT_FALSE(fire());
    w.seconds(0.5);
    EXPECT_FALSE(gun.reloading());
    EXPECT_TRUE(fire());
    // Five calls, three shots: refused calls are not counted.
    EXPECT_EQ(gun.shotsFired, 3);
}

TEST_F(NpcWeaponTest, ABurstGoesOnByItselfWhileTheTargetLives) {
    gun.burstShots = 3;
    gun.fireRate = 0.2f;
    gun.damage = 10.f;
    ASSERT_TRUE(fire());
    // At 0.2 s apart the two follow-up shots are due by about 0.4 s; the remaining time would
    // expose a fourth.
    w.seconds(1.0);
    EXPECT_EQ(gun.shotsFired, 3);
    EXPECT_FLOAT_EQ(health.hitPoints, 70.f);

    health.hitPoints = 10.f;  // the next shot kills: the burst ends with it
    ASSERT_TRUE(fire());
    w.seconds(1.0);
    EXPECT_TRUE(health.dead());
    // Three from the first burst plus the killing shot; a burst that ran on would give 6.
    EXPECT_EQ(gun.shotsFired, 4);
}

}  // namespace
}  // namespace hunt::test
