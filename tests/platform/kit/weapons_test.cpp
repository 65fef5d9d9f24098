// The player's weapons in the real levels: a rifle shot kills a deer or a boar after the authored number of
// hits and the prey counter drops; a shot past it strikes the ground and changes nothing but an impact; an
// arrow at long range falls short where a rifle's ray strikes home; arrows stick, and become pickups when
// their creature dies; the magazine, the fire rate and the reload; head shots; aiming narrows the view and
// the cone; gunfire is stamped for the NPCs' ears and the bow is silent.

#include <cmath>

#include "level/game_manager.h"
#include "support/level_player.h"

namespace hunt::test {
namespace {

class WeaponsTest : public LevelPlayer {
  protected:
    std::string counter() { return GameManager::instance->fleshEnemyCountText->text; }
    void selectBow() {
        inventory->SelectWeapon(1);
        w.seconds(1.0);  // drawn
    }
    // The level's pine ridge after its cutscene, with the boars out.
    void pineRidge() {
        play(1);
        w.seconds(2.5);
    }
};

TEST_F(WeaponsTest, ARifleShotKillsPreyAfterTheAuthoredHitsAndTheCounterDrops) {
    struct Case {
        int level;
        const char* prey;
        Vec3 from;  // in the level, facing +z
        int hits;   // 100 a shot: 60 hit points take one, 120 two
        const char* before;
        const char* after;
    };
    for (const Case& c : {Case{0, "Deer 2", {4.f, 0.f, -6.f}, 1, "3/3", "2/3"},
                          Case{1, "Boar 2", {6.f, 0.f, -8.f}, 2, "4/4", "3/4"}}) {
        SCOPED_TRACE(c.prey);
        if (c.level == 1)
            pineRidge();
        else
            play(c.level);
        place(c.from.x, c.from.z);
        CreatureHealth& prey = health(c.prey);
        int hits = 0;
        DamageSource::Kind attacker = DamageSource::Kind::Unknown;
        prey.hitEvent.addListener([&](const DamageSource& s) {
            ++hits;
            attacker = s.kind;
        });
        for (int shot = 0; shot < 4 && !prey.dead(); ++shot) {
            EXPECT_EQ(counter(), c.before);
            aimAt(bodyOf(c.prey));
            pull();
            EXPECT_EQ(weapon().lastShot.target, c.prey);
            EXPECT_EQ(weapon().lastShot.part, "body");
            EXPECT_FLOAT_EQ(weapon().lastShot.damage, 100.f);
            w.seconds(1.0);  // the bolt
        }
        EXPECT_TRUE(prey.dead());
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(attacker, DamageSource::Kind::Player);
        EXPECT_TRUE(weapon().lastShot.killed);
        EXPECT_EQ(counter(), c.after);
        EXPECT_EQ(weapon().ammo, 5 - c.hits);
        EXPECT_TRUE(inventory->impacts.empty());
    }
}

TEST_F(WeaponsTest, AShotPastTheDeerStrikesTheGroundAndChangesNothingElse) {
    play(0);
    place(4.f, -6.f);
    aimAt(bodyOf("Deer 2") + Vec3{0.f, -0.7f, -3.f});  // three metres short, at its feet
    pull();
    const ShotRecord& shot = weapon().lastShot;
    EXPECT_EQ(shot.outcome, ShotRecord::Outcome::Impact);
    EXPECT_EQ(shot.target, "Ground");
    EXPECT_FLOAT_EQ(shot.damage, 0.f);
    EXPECT_NEAR(shot.point.y, 0.f, 1e-3f);
    ASSERT_EQ(inventory->impacts.size(), 1u);
    EXPECT_EQ(inventory->impacts[0].surface, "Ground");
    EXPECT_EQ(inventory->impacts[0].shot, shot.number);
    EXPECT_NEAR(inventory->impacts[0].normal.y, 1.f, 1e-3f);
    EXPECT_FLOAT_EQ(health("Deer 2").hitPoints, 60.f);
    EXPECT_EQ(counter(), "3/3");
}

TEST_F(WeaponsTest, AnArrowAtLongRangeFallsShortOfTheAimThatARifleRayStrikes) {
    play(0);
    place(10.f, -38.f);  // 44 m from Deer 3
    selectBow();
    const Vec3 deer = bodyOf("Deer 3");
    aimAt(deer);
    pull();
    EXPECT_EQ(weapon().lastShot.outcome, ShotRecord::Outcome::InFlight);
    w.seconds(1.5);
    const ShotRecord& arrow = weapon().lastShot;
    EXPECT_EQ(arrow.outcome, ShotRecord::Outcome::Impact);
    EXPECT_EQ(arrow.target, "Ground");
    EXPECT_LT(arrow.point.z - origin.z, 6.f - 3.f);  // metres short
    EXPECT_FLOAT_EQ(health("Deer 3").hitPoints, 60.f);
    inventory->SelectWeapon(0);
    w.seconds(1.0);
    aimAt(deer);
    pull();
    EXPECT_EQ(weapon().lastShot.target, "Deer 3");
    EXPECT_TRUE(health("Deer 3").dead());
    // The arrow lies where it fell, for the taking.
    const auto arrows = w.engine().findObjectsOfType<ArrowFlight>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->state, ArrowFlight::State::Pickup);
    EXPECT_TRUE(arrows[0]->gameObject().compareTag("Usable"));
}

TEST_F(WeaponsTest, ArrowsStickInABoarAndBecomePickupsWhenItDiesAndWalkingThereTakesThemBack) {
    pineRidge();
    place(6.f, 2.f);  // six metres from Boar 2
    selectBow();
    const int spare = weapon().reserveAmmo;
    CreatureHealth& boar = health("Boar 2");
    for (int i = 0; i < 2; ++i) {
        aimAt(bodyOf("Boar 2"));
        pull();
        w.seconds(1.0);  // the flight and the next arrow on the string
        SCOPED_TRACE(i);
        ASSERT_EQ(weapon().lastShot.target, "Boar 2");
        const auto arrows = w.engine().findObjectsOfType<ArrowFlight>();
        ASSERT_EQ(arrows.size(), static_cast<std::size_t>(i + 1));
        for (ArrowFlight* a : arrows) {
            EXPECT_TRUE(a->transform().isChildOf(named("Boar 2").transform()));
            EXPECT_NE(a->getComponent<StuckArrow>(), nullptr);
            EXPECT_EQ(a->state, i == 0 ? ArrowFlight::State::Stuck : ArrowFlight::State::Pickup);
        }
    }
    EXPECT_TRUE(boar.dead());
    EXPECT_EQ(weapon().reserveAmmo, spare - 2);
    walkFor(2.0);  // up to the carcass
    EXPECT_TRUE(w.engine().findObjectsOfType<ArrowFlight>().empty());
    EXPECT_EQ(weapon().reserveAmmo, spare);
}

TEST_F(WeaponsTest, TheMagazineTheBoltAndTheReload) {
    play(0);
    place(-30.f, -38.f, 180.f);  // at the ground's edge, facing out of the level over its ridge
    look->rotationY = 60.f;
    w.frames(1);
    WeaponHandler& rifle = weapon();
    EXPECT_STREQ(rifle.notReadyReason(), nullptr);
    pull();
    EXPECT_STREQ(rifle.notReadyReason(), "between shots");
    pull();
    EXPECT_EQ(inventory->shotCount, 1);
    EXPECT_EQ(rifle.lastShot.outcome, ShotRecord::Outcome::Nothing);
    for (int i = 0; i < 4; ++i) {
        w.seconds(1.0);
        pull();
    }
    EXPECT_EQ(rifle.ammo, 0);
    EXPECT_TRUE(rifle.reloading);  // an empty magazine refills itself
    EXPECT_STREQ(rifle.notReadyReason(), "reloading");
    w.seconds(2.0);
    EXPECT_FALSE(rifle.reloading);
    EXPECT_EQ(rifle.ammo, 5);
    EXPECT_EQ(rifle.reserveAmmo, 15);
    EXPECT_STREQ(rifle.Reload(), "magazine full");
    pull();
    input->pressReload();
    w.seconds(1.9);
    EXPECT_EQ(rifle.ammo, 4);
    w.seconds(0.2);
    EXPECT_EQ(rifle.ammo, 5);
    EXPECT_EQ(rifle.reserveAmmo, 14);
    // A weapon just brought to hand is raised before it fires; the bow draws longer.
    inventory->SelectWeapon(1);
    w.frames(1);
    EXPECT_STREQ(weapon().notReadyReason(), "raising");
    w.seconds(0.9);
    EXPECT_STREQ(weapon().notReadyReason(), nullptr);
    inventory->SelectWeapon(0);
    w.seconds(0.5);
    EXPECT_STREQ(rifle.notReadyReason(), "raising");
    w.seconds(0.2);
    EXPECT_STREQ(rifle.notReadyReason(), nullptr);
}

TEST_F(WeaponsTest, AHeadShotTakesTwiceTheDamage) {
    pineRidge();
    place(6.f, -8.f);
    GameObject& head = named("Boar 2 Head");
    aimAt(head.transform().position());
    pull();
    EXPECT_EQ(weapon().lastShot.part, "head");
    EXPECT_FLOAT_EQ(weapon().lastShot.damage, 200.f);
    EXPECT_TRUE(health("Boar 2").dead());
}

TEST_F(WeaponsTest, AimingNarrowsTheViewAndTheConeOnceTheWeaponIsUp) {
    play(0);
    place(0.f, -20.f);
    Camera& view = *Camera::main(w.engine());
    Camera& weaponView = *named("WeaponCamera").getComponent<Camera>();
    EXPECT_FLOAT_EQ(view.fieldOfView, 60.f);
    EXPECT_FLOAT_EQ(weapon().spreadDeg(), 1.5f);
    input->zoomHold = true;
    w.frames(1);
    EXPECT_TRUE(vitals->zoomed);
    w.seconds(0.3);
    EXPECT_FLOAT_EQ(camera->AimZoomComponent->aimAmount, 1.f);
    EXPECT_FLOAT_EQ(view.fieldOfView, 30.f);
    EXPECT_FLOAT_EQ(weaponView.fieldOfView, 45.f);
    EXPECT_FLOAT_EQ(weapon().spreadDeg(), 0.1f);
    // Walking widens it again; crouching steadies it.
    input->moveY = 1.f;
    w.seconds(0.5);
    EXPECT_NEAR(weapon().spreadDeg(), 1.1f, 0.01f);
    input->moveY = 0.f;
    w.seconds(0.5);
    input->pressCrouch();
    w.frames(1);
    EXPECT_NEAR(weapon().spreadDeg(), 0.075f, 1e-4f);
    // The bow comes up to its own zoom only when it is drawn.
    inventory->SelectWeapon(1);
    w.seconds(0.5);
    EXPECT_FLOAT_EQ(camera->AimZoomComponent->aimAmount, 0.f);
    EXPECT_FLOAT_EQ(view.fieldOfView, 60.f);
    w.seconds(0.7);
    EXPECT_FLOAT_EQ(view.fieldOfView, 50.f);
    input->zoomHold = false;
    w.seconds(0.3);
    EXPECT_FALSE(vitals->zoomed);
    EXPECT_FLOAT_EQ(view.fieldOfView, 60.f);
    EXPECT_FLOAT_EQ(weaponView.fieldOfView, 60.f);
}

TEST_F(WeaponsTest, TheWeaponSwaysWithMovementAndAimingSteadiesIt) {
    play(0);
    place(0.f, -20.f);
    const WeaponSway& sway = *camera->WeaponSwayComponent;
    walkFor(0.5, 1.f, 0.f);  // strafing right drags the weapon left
    const float hip = sway.localSide;
    EXPECT_LT(hip, -0.01f);
    w.seconds(1.0);
    EXPECT_NEAR(sway.localSide, 0.f, 1e-3f);
    input->zoomHold = true;
    w.seconds(0.5);
    walkFor(0.5, 1.f, 0.f);
    EXPECT_LT(sway.localSide, 0.f);
    EXPECT_GT(sway.localSide, hip * 0.5f);
}

TEST_F(WeaponsTest, RifleShotsAreStampedForTheNpcsEarsAndTheBowIsSilent) {
    play(0);
    place(0.f, -20.f);
    pull();
    EXPECT_FLOAT_EQ(weapon().shootStartTime, static_cast<float>(w.time().time));
    EXPECT_FALSE(weapon().silentShots);
    EXPECT_EQ(named("Rifle").getComponent<AudioSource>()->playCount(), 1);
    selectBow();
    pull();
    EXPECT_FLOAT_EQ(weapon().shootStartTime, static_cast<float>(w.time().time));
    EXPECT_TRUE(weapon().silentShots);
}

// Shallow arrows glide down onto the meadow's ground: many a frame ends within a centimetre of it, where a
// ray starting there would not see it. Every shot toward the open meadow lands, none passes under the ground.
TEST_F(WeaponsTest, ShallowArrowsLandOnTheGroundAndNoneIsLostUnderIt) {
    play(0);
    place(0.f, -30.f);
    selectBow();
    const Vec3 eye = Camera::main(w.engine())->transform().position();
    for (float down : {1.5f, 2.f, 3.f, 5.f}) {
        SCOPED_TRACE(down);
        int shots = 0;
        for (float yaw = -80.f; yaw <= 80.f; yaw += 2.f, ++shots)
            weapon().Fire(eye, euler(down, yaw, 0.f) * kForward);
        w.seconds(3.0);
        const auto arrows = w.engine().findObjectsOfType<ArrowFlight>();
        EXPECT_EQ(static_cast<int>(arrows.size()), shots) << "arrows lost";
        for (ArrowFlight* a : arrows) {
            EXPECT_NE(a->state, ArrowFlight::State::Flying) << a->gameObject().name();
            const Vec3 at = a->transform().position() - origin;
            EXPECT_GT(at.y, groundAt(at.x, at.z) - 0.01f) << a->gameObject().name() << " under the ground";
            w.engine().destroy(a->gameObject());
        }
        w.frames(1);
    }
}

// Put away during its reload, the rifle comes back empty and reloads by itself.
TEST_F(WeaponsTest, AWeaponPutAwayMidReloadAndTakenUpEmptyReloadsItself) {
    play(0);
    weapon().ammo = 1;
    w.seconds(1.0);
    pull();
    EXPECT_TRUE(weapon().reloading);
    inventory->SelectWeapon(1);
    w.seconds(0.5);
    inventory->SelectWeapon(0);
    w.frames(2);
    EXPECT_TRUE(weapon().reloading);
    w.seconds(2.1);
    EXPECT_EQ(weapon().ammo, 5);
    EXPECT_EQ(weapon().reserveAmmo, 15);
}

}  // namespace
}  // namespace hunt::test
